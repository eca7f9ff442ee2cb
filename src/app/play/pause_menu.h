#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/play/input_mapper.h"
#include "app/play/settings.h"
#include "gfx/core/picture.h"
#include "ui/menu_pages.h"
#include "ui/slot_info.h"

namespace app {

enum PageKind : int {
    kMainPage = 0,
    kSavePage = 1,
    kLoadPage = 2,
    kSettingsPage = 3,
    kCheatsPage = 4,
    kKeyboardPage = 5,
    kControllerPage = 6,
    kConfirmPage = 7,
    kMessagePage = 8,
};

enum CaptureState : int { kCaptureNone = 0, kCaptureKey = 1, kCaptureButton = 2 };
enum ConfirmKind : int { kConfirmOverwrite = 0, kConfirmTitle = 1, kConfirmQuickLoad = 2 };

enum MenuResultKind : int {
    kResultSave = 0,
    kResultLoad = 1,
    kResultTitle = 2,
    kResultSettings = 3,
    kResultCheats = 4,
};

struct MenuResult {
    MenuResultKind kind = kResultSave;
    int value = 0;
    bool operator==(const MenuResult&) const = default;
};

struct MenuPage {
    PageKind kind = kMainPage;
    int row = 0;
    bool operator==(const MenuPage&) const = default;
};

inline constexpr int kCancelButton = 6;  // the controller's menu button, which cancels a capture

int pageRowCount(PageKind kind);

// Rows of the settings page that other code finds by number; the page's row table is what they
// name, and the build checks that they still do.
inline constexpr int kKeyboardRow = 5;
inline constexpr int kControllerMappingRow = 6;
inline constexpr int kRewindRow = 7;

// The pause menu as a stack of pages: what is selected, what is being edited, and the results the
// last command produced. It changes nothing outside itself; PauseFlow acts on the results.
class PauseMenu {
  public:
    using SlotLister = std::function<std::vector<ui::SlotInfo>()>;
    explicit PauseMenu(SlotLister lister);

    void openMain(const Settings& settings, std::uint8_t cheats, bool canSave,
                  gfx::RgbaPicture thumbnail);
    void openQuickLoadConfirm(const Settings& settings, std::uint8_t cheats);
    void navigate(MenuCommand command);
    void keyCaptured(int scancode);
    void buttonCaptured(int button);
    void showMessage(std::string title, std::string text);
    void close();

    bool isOpen() const { return !pages_.empty(); }
    const std::vector<MenuPage>& pages() const { return pages_; }
    int capture() const { return capture_; }
    const Settings& settings() const { return settings_; }
    std::uint8_t cheats() const { return cheats_; }
    const gfx::RgbaPicture& thumbnail() const { return thumbnail_; }
    const std::vector<ui::SlotInfo>& slots() const { return slots_; }
    int overwriteSlot() const { return overwriteSlot_; }
    std::vector<MenuResult> takeResults();

    // What the open page shows, for ui::drawMenuPage; a closed menu shows nothing.
    ui::MenuPageView view() const;

  private:
    // The kinds of row the pages' tables are made of, which act on the menu.
    friend struct MenuRows;

    bool rowEnabled(PageKind kind, int row) const;
    void push(PageKind kind, int row);
    void pop();
    void refreshSlots();
    int latestValidSlot() const;
    void change(int delta);
    void ok();
    void pushConfirm(ConfirmKind kind);
    void settingsChanged();
    std::vector<ui::MenuSlotView> slotViews(bool load) const;

    SlotLister lister_;
    std::vector<MenuPage> pages_;
    Settings settings_;
    std::uint8_t cheats_ = 0;
    bool canSave_ = false;
    gfx::RgbaPicture thumbnail_;
    int capture_ = kCaptureNone;
    ConfirmKind confirm_ = kConfirmOverwrite;
    int overwriteSlot_ = 0;
    std::string messageTitle_;
    std::string messageText_;
    std::vector<ui::SlotInfo> slots_;
    std::vector<MenuResult> results_;
};

}  // namespace app

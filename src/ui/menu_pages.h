#pragma once

#include <optional>
#include <string>
#include <vector>

#include "gfx/core/picture.h"
#include "ui/menu_art.h"

namespace ui {

// The pages of the pause menu, each with its own frame, title and hint.
enum class MenuPageKind {
    kMain,
    kSave,
    kLoad,
    kSettings,
    kCheats,
    kKeyboard,
    kController,
    kConfirm,
    kMessage,
};

// What a row is, which decides how its value is shown: a command shows its value as it is (a
// binding), a toggle or a choice wrapped in arrows, a sub-page an arrow, a slider as bars.
enum class MenuRowKind { kCommand, kSlider, kToggle, kChoice, kSubPage };

enum class MenuCapture { kNone, kKey, kButton };

struct MenuRowView {
    std::string label;
    MenuRowKind kind = MenuRowKind::kCommand;
    std::string value;
    int level = 0;        // a slider's, 0 to 10
    bool music = false;   // a slider's fill: music, else sound effects
    bool enabled = true;  // grey when not
};

struct MenuSlotView {
    std::string label;
    std::string status;  // the date, or why there is none
    bool enabled = false;
    bool latest = false;
    std::optional<gfx::RgbaPicture> thumbnail;  // none: the empty thumbnail
};

// Everything one page of the pause menu shows, made by the menu and drawn here.
struct MenuPageView {
    MenuPageKind kind = MenuPageKind::kMain;
    int selected = 0;
    std::vector<MenuRowView> rows;  // the confirm dialog's are its two buttons
    std::vector<MenuSlotView> slots;
    MenuCapture capture = MenuCapture::kNone;
    std::string title;  // the dialogs'
    std::string text;
};

// Dims the play area of the presented picture and draws the page over it.
void drawMenuPage(gfx::RgbaPicture& canvas, const MenuArt& art, const MenuPageView& page);

}  // namespace ui

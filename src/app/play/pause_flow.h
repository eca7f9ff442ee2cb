#pragma once

#include <filesystem>

#include "app/play/game_app.h"
#include "app/play/input_mapper.h"
#include "app/play/pause_menu.h"
#include "app/play/settings.h"
#include "ui/menu_art.h"

namespace app {

// Connects the hotkeys and the pause menu to the running game: opens the menu, turns its choices
// into saves, loads, a return to the title and changed settings or cheats, and keeps the settings.
class PauseFlow {
  public:
    PauseFlow(GameApp& game, const ui::MenuArt& art, std::filesystem::path userFolder);

    // The picture is the one presented now; the save thumbnail is made from it.
    void handleHotkey(HotkeyAction action, const gfx::RgbaPicture& picture);
    void navigate(MenuCommand command);
    void keyCaptured(int scancode);
    void buttonCaptured(int button);
    // The fullscreen hotkey's outcome, stored without a settings-changed report.
    void storeFullscreen(bool fullscreen);

    bool menuOpen() const { return menu_.isOpen(); }
    int captureState() const { return menu_.capture(); }
    const Settings& settings() const { return settings_; }
    // Read and cleared by the main loop, which applies the settings then.
    bool takeSettingsChanged();
    const PauseMenu& menu() const { return menu_; }

    void drawMenu(gfx::RgbaPicture& picture) const;

  private:
    bool pausable() const;
    // Loads the slot into the game and tells the player how it went: in a dialog while the menu
    // stays open, else (the menu closed, or the game left for the title) in the status lines.
    void load(int slot);
    void processResults();
    void storeSettings();

    GameApp& game_;
    const ui::MenuArt& art_;
    std::filesystem::path userFolder_;
    Settings settings_;
    bool settingsChanged_ = false;
    PauseMenu menu_;
};

}  // namespace app

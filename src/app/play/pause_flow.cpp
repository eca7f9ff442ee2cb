/*
 * Sits between the main loop, the game and the pause menu. Hotkeys and menu commands come in and
 * are passed to the PauseMenu. After each command, processResults drains the menu's queued results
 * and turns each into a call on the GameApp or a write of the settings file. The settings are read
 * once at construction and kept here. Each opening of the menu gets a copy, and the menu's edited
 * copy comes back only through a settings result. After every batch of results, a closed menu
 * latches the game's load, so the key that closed it does not act in the game.
 */
#include "app/play/pause_flow.h"

#include "app/play/save_file.h"
#include "app/play/save_slots.h"
#include "base/asset_store.h"
#include "base/log.h"
#include "base/replace_file.h"
#include "ui/menu_draw.h"
#include "ui/menu_pages.h"

namespace app {

namespace {

// Only a picture as wide as the menu canvas has kPlayArea cut from it and shrunk to a thumbnail. A
// picture of any other width gives an empty picture instead.
gfx::RgbaPicture thumbnailOf(const gfx::RgbaPicture& picture, const ui::MenuArt& art) {
    if (picture.width != ui::kMenuCanvasWidth) return {};
    return ui::makeThumbnail(picture, ui::kPlayArea, art.thumbWidth(), art.thumbHeight());
}

}  // namespace

// userFolder_ is declared before settings_ and menu_, so it is already moved into place when they
// read it. An empty folder means default settings and no file read. The lister captures this, so
// the menu always lists the slots of this object's folder.
PauseFlow::PauseFlow(GameApp& game, const ui::MenuArt& art, std::filesystem::path userFolder)
    : game_(game),
      art_(art),
      userFolder_(std::move(userFolder)),
      settings_(userFolder_.empty() ? Settings{} : loadSettings(userFolder_ / kSettingsFileName)),
      menu_([this] { return listSlots(userFolder_, art_.thumbWidth(), art_.thumbHeight()); }) {
    // Slot 0 is the quick save. The game gets its path, so the quick-save hotkey writes the same
    // file the menu lists as QUICK SAVE.
    game_.setQuickSavePath(savePath(userFolder_, 0));
    // What writes cut short by a kill left behind goes at start, not only at the next write of the
    // same file, which may never come.
    if (!userFolder_.empty()) {
        sweepSaveLitter(userFolder_);
        base::sweepStaleTemporaries(userFolder_ / kSettingsFileName);
    }
}

// A pause needs both an empty stop reason and one of the three listed states; anything else makes
// the pause and quick-load hotkeys do nothing.
bool PauseFlow::pausable() const {
    const GameAppState state = game_.state();
    return game_.stopReason().empty() &&
           (state == kPlaying || state == kBubbleOpen || state == kSnapshotFade);
}

void PauseFlow::handleHotkey(HotkeyAction action, const gfx::RgbaPicture& picture) {
    switch (action) {
        case kQuickSave:
            game_.quickSave(thumbnailOf(picture, art_));
            return;
        case kQuickLoad: {
            // On the title there is no game to lose: the quick save loads without a question.
            const bool title = game_.titleWaiting();
            // Away from the title, a quick load is refused whenever the game could not be paused.
            if (!title && !pausable()) return;
            const std::filesystem::path& path = game_.quickSavePath();
            std::error_code error;
            // A missing file and a failed existence check both end in the status message; passing
            // the error code keeps exists from throwing.
            if (path.empty() || !std::filesystem::exists(path, error)) {
                game_.setMessageLines({"NO QUICK SAVE YET"});
                return;
            }
            if (title) {
                load(0);
            } else {
                // In play the load waits for an answer on a confirm page. A yes comes back later
                // as a load result for slot 0 through processResults.
                menu_.openQuickLoadConfirm(settings_, game_.cheatBits());
            }
            return;
        }
        case kPause:
            if (!pausable()) return;
            // The thumbnail is taken now and kept by the menu; any save made from this opening
            // uses it.
            menu_.openMain(settings_, game_.cheatBits(), game_.canSave(),
                           thumbnailOf(picture, art_));
            return;
        default:
            return;
    }
}

void PauseFlow::navigate(MenuCommand command) {
    // Commands while the menu is closed are dropped. Captured keys and buttons go to the menu,
    // which ignores them unless it is capturing.
    if (!menu_.isOpen()) return;
    menu_.navigate(command);
    processResults();
}

void PauseFlow::keyCaptured(int scancode) {
    menu_.keyCaptured(scancode);
    processResults();
}

void PauseFlow::buttonCaptured(int button) {
    menu_.buttonCaptured(button);
    processResults();
}

void PauseFlow::storeFullscreen(bool fullscreen) {
    // An unchanged value writes nothing. A changed one is written at once, but settingsChanged_ is
    // left as it is.
    if (settings_.fullscreen == fullscreen) return;
    settings_.fullscreen = fullscreen;
    storeSettings();
}

bool PauseFlow::takeSettingsChanged() {
    const bool changed = settingsChanged_;
    settingsChanged_ = false;
    return changed;
}

void PauseFlow::storeSettings() {
    // Without a user folder the settings live only in memory. A failed write is logged, and the
    // in-memory settings stay in use.
    if (userFolder_.empty()) return;
    const std::filesystem::path path = userFolder_ / kSettingsFileName;
    if (!saveSettings(path, settings_)) {
        base::logMessage(base::kError, "settings: could not write %s",
                         base::genericText(path).c_str());
    }
}

void PauseFlow::load(int slot) {
    // A successful load always closes the menu, whatever page was open.
    const LoadOutcome outcome = game_.loadSave(savePath(userFolder_, slot));
    if (outcome.loaded) {
        menu_.close();
    } else if (!menu_.isOpen() || !pausable()) {
        menu_.close();
        game_.setMessageLines({"LOAD FAILED", outcome.message});
    } else {
        menu_.showMessage("LOAD FAILED", outcome.message);
    }
}

void PauseFlow::processResults() {
    // Results are taken all at once, so acting on them, which can push a message page or close the
    // menu, does not touch the list being walked.
    for (const MenuResult& result : menu_.takeResults()) {
        switch (result.kind) {
            case kResultSave:
                // Slot 0 is the quick save, e.g. a result value of 3 reports SAVED TO SLOT 3. The
                // message is pushed over the save page, so dismissing it returns there.
                if (game_.writeSave(savePath(userFolder_, result.value), menu_.thumbnail())) {
                    menu_.showMessage(result.value == 0
                                          ? "QUICK SAVE DONE"
                                          : "SAVED TO SLOT " + std::to_string(result.value),
                                      "");
                } else {
                    menu_.showMessage("SAVE FAILED", "THE FILE COULD NOT BE WRITTEN");
                }
                break;
            case kResultLoad:
                load(result.value);
                break;
            case kResultTitle:
                game_.returnToTitle();
                menu_.close();
                break;
            case kResultSettings:
                // The menu's edited copy replaces the kept settings and is written at once; the
                // flag tells the main loop to apply them.
                settings_ = menu_.settings();
                storeSettings();
                settingsChanged_ = true;
                break;
            case kResultCheats:
                game_.setCheatBits(menu_.cheats());
                break;
        }
    }
    // The key or button that closed the menu must not act in the game as well.
    if (!menu_.isOpen()) game_.latchLoad();
}

void PauseFlow::drawMenu(gfx::RgbaPicture& picture) const {
    // Draws nothing when the menu is closed.
    if (menu_.isOpen()) ui::drawMenuPage(picture, art_, menu_.view());
}

}  // namespace app

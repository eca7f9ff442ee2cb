// The GameApp's saves: a save is the step log, a load replays it from a new game.
#include <system_error>

#include "app/play/game_app.h"
#include "base/asset_store.h"
#include "base/log.h"

namespace app {

bool GameApp::writeSave(const std::filesystem::path& path, const gfx::RgbaPicture& thumbnail) {
    if (!canSave() || path.empty()) return false;
    SaveRecord save;
    save.keys = stepLog_;
    save.savedAt = secondsNow();
    save.check = checkValues(simulation_.state());
    if (!writeSaveFiles(path, save, thumbnail)) return false;
    base::logMessage(base::kInfo, "saved: %zu steps -> %s", save.keys.size(),
                     base::genericText(path).c_str());
    return true;
}

void GameApp::quickSave(const gfx::RgbaPicture& thumbnail) {
    if (!canSave() || quickSavePath_.empty()) {
        // A save replays to a step in play; a bubble waits for fire, so it says what to do.
        if (state_ == kBubbleOpen && stopReason_.empty() && !quickSavePath_.empty()) {
            setMessageLines({"CANNOT SAVE NOW", "CLOSE THE MESSAGE FIRST"});
        } else {
            setMessageLines({"CANNOT SAVE NOW"});
        }
        return;
    }
    setMessageLines({writeSave(quickSavePath_, thumbnail) ? "GAME SAVED" : "SAVE FAILED"});
}

bool GameApp::replaySave(const SaveRecord& save) {
    const std::size_t total = save.keys.size();
    if (replayProgress_) replayProgress_(0, total);
    newGame();
    stepLog_.reserve(total);
    for (std::size_t i = 0; i < total; ++i) {
        if (replayProgress_ && i > 0 && i % kReplayProgressSteps == 0 &&
            !replayProgress_(i, total)) {
            base::logMessage(base::kInfo, "load: stopped after %zu of %zu steps", i, total);
            return false;
        }
        const std::uint8_t key = save.keys[i];
        // As a play step runs it, cheats included, but with nothing shown: the pages are kept
        // up to date so that the first frame after the load is drawn as in play.
        replayLoggedStep(key);
        if (!simulation_.stopReason().empty() || simulation_.state().end_state != 0) {
            base::logMessage(base::kError, "quick load: the replay stopped after %zu of %zu steps",
                             i, total);
            return false;
        }
        stepLog_.push_back(key);
        // The last minute of the replay is kept for a rewind after the load.
        if (rewindEnabled_ && total - (i + 1) <= kRewindWindowSteps + kRewindInterval &&
            rewind_.due(i + 1)) {
            rewind_.record(i + 1, simulation_.state(), renderer_);
        }
    }
    if (replayProgress_) replayProgress_(total, total);
    showReplayedState();
    return true;
}

void GameApp::showReplayedState() {
    const sim::GameState& state = simulation_.state();
    displayState_ = {};
    shownPalette_ = gfx::displayPalette(displayState_, state.palette_target, state.palette_current);
    queue_.clear();
    openBubble_.reset();
    fullScreen_ = false;
    gfx::composeFrame(renderer_, state, frame_);
    state_ = kPlaying;
    queueTune(state.tune);
    // The panel starts settled on what the replay left, with nothing sliding in.
    const gfx::PanelCache& shown = renderer_.shownCache();
    panelState_ = {};
    panelState_.easedEnergy = shown.valid ? shown.energy : state.energy;
    panelState_.lastSeen = shown.inventory;
    panelState_.previous = shown.inventory;
}

LoadOutcome GameApp::loadSave(const std::filesystem::path& path) {
    const std::optional<SaveRecord> save = readSaveFile(path);
    if (!save) {
        std::error_code error;
        const bool there = !path.empty() && std::filesystem::exists(path, error);
        return {false, there ? "THE FILE CANNOT BE READ" : "THE SAVE IS MISSING"};
    }
    if (!replaySave(*save)) {
        showScreen("title", "title", true, 6);
        return {false, "IT DOES NOT REPLAY"};
    }
    loadLatch_ = true;
    if (checkValues(simulation_.state()) == save->check) {
        base::logMessage(base::kInfo, "loaded: %zu steps from %s", save->keys.size(),
                         base::genericText(path).c_str());
        setMessageLines({"GAME LOADED"});
    } else {
        base::logMessage(base::kError,
                         "load: the replay ends elsewhere than saved (a save from another "
                         "version?)");
        setMessageLines({"GAME LOADED", "BUT IT DIFFERS FROM", "THE SAVED GAME"});
    }
    return {true, ""};
}

}  // namespace app

// The GameApp's rewind and instant replay. Both rebuild a past step from the nearest snapshot
// before it by replaying the logged inputs, so the game they leave is exactly the game a load of
// the cut log would give.
#include <algorithm>

#include "app/play/game_app.h"
#include "base/log.h"

namespace app {

namespace {

// 30 seconds of steps.
constexpr std::size_t kInstantReplaySteps = 2103;

}  // namespace

void GameApp::setRewindEnabled(bool enabled) {
    if (enabled == rewindEnabled_) return;
    rewindEnabled_ = enabled;
    rewoundSteps_ = 0;
    replay_ = {};
    // Off, the snapshots' memory goes too.
    rewind_ = RewindBuffer{};
    if (enabled) keepRewindPoint();
}

void GameApp::keepRewindPoint() {
    // A snapshot needs the pages to show every step up to it: not while commands wait behind a
    // bubble.
    if (!rewindEnabled_ || state_ != kPlaying || !queue_.empty() || !stopReason_.empty()) return;
    if (rewind_.due(stepLog_.size())) {
        rewind_.record(stepLog_.size(), simulation_.state(), renderer_);
    }
}

bool GameApp::canRewind() const {
    if (!rewindEnabled_ || replay_.active) return false;
    if (state_ != kPlaying && state_ != kBubbleOpen && state_ != kSnapshotFade) return false;
    return rewind_.earliest(stepLog_.size()) < stepLog_.size();
}

bool GameApp::rebuildAt(std::size_t step) {
    const RewindSnapshot* snapshot = rewind_.atOrBefore(step);
    if (snapshot == nullptr || step > stepLog_.size()) return false;
    simulation_.restore(snapshot->state);
    restorePages(*snapshot, renderer_);
    for (std::size_t i = snapshot->step; i < step; ++i) replayLoggedStep(stepLog_[i]);
    return simulation_.stopReason().empty();
}

std::size_t GameApp::rewind(std::size_t steps) {
    if (steps == 0) return 0;
    if (!canRewind()) {
        // Held on at the oldest step kept: nothing moves, and the player is told why.
        if (rewoundSteps_ > 0) showRewindMessage(true);
        return 0;
    }
    const std::size_t now = stepLog_.size();
    const std::size_t earliest = rewind_.earliest(now);
    const std::size_t target = now - std::min(steps, now - earliest);
    if (!rebuildAt(target)) {
        // The logged steps ran once without stopping, so they do again; should they not, the
        // game is left as it was reached.
        rebuildAt(now);
        showReplayedState();
        return 0;
    }
    stepLog_.resize(target);
    rewind_.cutAfter(target);
    stopReason_.clear();
    showReplayedState();
    rewoundSteps_ += now - target;
    showRewindMessage(target == earliest);
    return now - target;
}

void GameApp::showRewindMessage(bool atStart) {
    clearDropNotice();
    // Shown while the key is held; the next step played takes it away.
    if (atStart) {
        messageLines_ = {"REWIND", "START OF THE RECORD REACHED"};
    } else {
        messageLines_ = {"REWIND"};
    }
    messageCountdown_ = 1;
}

void GameApp::endRewind() {
    if (rewoundSteps_ == 0) return;
    const sim::GameState& state = simulation_.state();
    base::logMessage(base::kInfo, "rewound %zu steps to step %zu: room %d at %d,%d", rewoundSteps_,
                     stepLog_.size(), static_cast<int>(state.room), static_cast<int>(state.x),
                     static_cast<int>(state.y));
    rewoundSteps_ = 0;
}

bool GameApp::instantReplayAvailable() const {
    return rewindEnabled_ && !replay_.active && state_ == kScreen && !title_ &&
           simulation_.state().end_state != 0 &&
           rewind_.earliest(stepLog_.size()) < stepLog_.size();
}

bool GameApp::startInstantReplay() {
    if (!instantReplayAvailable()) return false;
    const std::size_t end = stepLog_.size();
    const std::size_t from =
        std::max(rewind_.earliest(end), end > kInstantReplaySteps ? end - kInstantReplaySteps : 0);
    const std::int32_t endState = simulation_.state().end_state;
    if (!rebuildAt(from)) {
        rebuildAt(end);
        return false;
    }
    showReplayedState();
    // Not play: nothing saves, pauses or reads the game's inputs while the replay runs.
    state_ = kScreen;
    replay_ = {true, from, end, endState, true};
    setMessageLines({"INSTANT REPLAY"});
    base::logMessage(base::kInfo, "instant replay: steps %zu to %zu", from, end);
    return true;
}

void GameApp::replayStep(bool fire, bool escape) {
    const bool skip = escape || (fire && !replay_.fireHeld);
    replay_.fireHeld = fire;
    if (skip || replay_.next >= replay_.end) {
        finishReplay();
        return;
    }
    const int pstateBefore = simulation_.state().pstate;
    replayLoggedStep(stepLog_[replay_.next++]);
    const sim::GameState& state = simulation_.state();
    if (startsJump(pstateBefore, state.pstate)) sounds_.push_back({gfx::kJumpSound, 0});
    shownPalette_ = gfx::displayPalette(displayState_, state.palette_target, state.palette_current);
    gfx::composeFrame(renderer_, state, frame_);
    queueTune(state.tune);
}

void GameApp::finishReplay() {
    // Cut short, the rest is played unseen: the game stands where it ended.
    if (replay_.next < replay_.end) rebuildAt(replay_.end);
    const std::int32_t endState = replay_.endState;
    replay_ = {};
    messageLines_.clear();
    messageCountdown_ = 0;
    showEndScreen(endState);
}

}  // namespace app

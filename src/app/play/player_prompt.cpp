/*
 * Works out what the game waits for from the player and logs the changes. The open menu comes
 * first. A replay, a rewind, a latched load or a stop reason each mean no key counts. Otherwise
 * the game state and whether fire is armed choose the prompt. PromptLog keeps the last prompt and
 * the energy bar's last rising flag, so it logs only transitions.
 */
#include "app/play/player_prompt.h"

#include "base/log.h"

namespace app {

PlayerPrompt playerPrompt(const GameApp& game, bool menuOpen) {
    if (menuOpen) return PlayerPrompt::kPaused;
    if (game.replaying() || game.rewinding() || game.loadLatched() || !game.stopReason().empty()) {
        return PlayerPrompt::kNone;
    }
    switch (game.state()) {
        case kScreen:
            if (!game.fireArmed()) return PlayerPrompt::kNone;
            return game.titleShown() ? PlayerPrompt::kTitle : PlayerPrompt::kEndScreen;
        case kBubbleOpen:
            return game.fireArmed() ? PlayerPrompt::kBubble : PlayerPrompt::kNone;
        case kPlaying:
            return PlayerPrompt::kPlay;
        default:
            return PlayerPrompt::kNone;
    }
}

const char* promptText(PlayerPrompt prompt) {
    switch (prompt) {
        case PlayerPrompt::kTitle:
            return "title: waiting for fire";
        case PlayerPrompt::kEndScreen:
            return "end screen: waiting for fire";
        case PlayerPrompt::kBubble:
            return "speech bubble: waiting for fire";
        case PlayerPrompt::kPlay:
            return "playing";
        case PlayerPrompt::kPaused:
            return "paused";
        default:
            return "";
    }
}

void PromptLog::update(PlayerPrompt prompt) {
    // last_ still becomes kNone, so the same prompt after a gap is logged again.
    if (prompt != last_ && prompt != PlayerPrompt::kNone) {
        base::logMessage(base::kInfo, "%s", promptText(prompt));
    }
    last_ = prompt;
}

void PromptLog::energyBar(bool rising) {
    // This logs on the falling edge: rising last frame, not now.
    if (rising_ && !rising) base::logMessage(base::kInfo, "energy bar filled");
    rising_ = rising;
}

}  // namespace app

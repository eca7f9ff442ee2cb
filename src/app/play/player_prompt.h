#pragma once

#include "app/play/game_app.h"

namespace app {

// What the running game waits for from the player now. A press that comes while a speech bubble
// or a screen is still holding, or before the keys held into a load are let go, does nothing; the
// log names each new prompt, so that whoever drives the game by keys (a test, a script) can wait
// for the moment a key counts instead of guessing it.
enum class PlayerPrompt : int {
    kNone = 0,   // no key counts yet: a fade, a bubble's or screen's hold, keys still held
    kTitle,      // fire starts a game
    kEndScreen,  // fire goes back to the title
    kBubble,     // fire closes the speech bubble
    kPlay,       // the play keys count
    kPaused,     // the menu is open
};

PlayerPrompt playerPrompt(const GameApp& game, bool menuOpen);

// The log line of a prompt; empty for kNone.
const char* promptText(PlayerPrompt prompt);

// Logs the prompt whenever it changes, after every frame's steps. kNone is not logged, so a
// bubble's hold between two bubbles shows as the bubble line once more, once fire counts again.
class PromptLog {
  public:
    void update(PlayerPrompt prompt);
    // The end of a rise of the energy bar, after which a bubble or the menu is a still picture.
    void energyBar(bool rising);

  private:
    PlayerPrompt last_ = PlayerPrompt::kNone;
    bool rising_ = false;
};

}  // namespace app

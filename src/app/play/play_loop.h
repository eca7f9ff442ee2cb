#pragma once

#include <SDL.h>

#include "app/play/game_app.h"
#include "app/play/input_mapper.h"
#include "app/play/pause_flow.h"
#include "app/play/settings.h"

namespace app {

// What the main loop asks of the window and the sound. The game's own host drives the presenter
// and the audio device; a test stands in for them and keeps everything else the game runs.
class PlayHost {
  public:
    virtual ~PlayHost() = default;
    // Every polled event, before the game sees it (the mouse pointer follows motion).
    virtual void sawEvent(const SDL_Event& event) = 0;
    // F11 or Alt+Return; the host stores the new state in the settings where it should.
    virtual void toggleFullscreen() = 0;
    // What the window shows now, the open menu included.
    virtual void takeScreenshot() = 0;
    // The window mode, the CRT filter, the volumes and the music driver of these settings.
    virtual void applySettings(const Settings& settings) = 0;
};

// One turn of the main loop without the clock and the picture: the events to the input mapper
// and the pause menu, the menu's held directions and changed settings, then the frame's
// simulation steps (or the rewind). The game in its window and the controller tests run this same
// code.
class PlayLoop {
  public:
    PlayLoop(InputMapper& input, GameApp& game, PauseFlow& flow, PlayHost& host);

    // The bindings and the rewind switch here, the rest through the host.
    void applySettings(const Settings& settings);
    // Polls every pending event, then acts on the open menu's held direction and changed
    // settings.
    void pollEvents();
    void handleEvent(const SDL_Event& event);
    // Up to `steps` simulation steps: none behind the open menu or after a quit; while the rewind
    // is held the game goes back twice as many instead.
    void runSteps(int steps);
    // False once a quit event came or the player quit from the title screen.
    bool running() const { return running_; }

  private:
    void handleMenuEvent(const SDL_Event& event);

    InputMapper& input_;
    GameApp& game_;
    PauseFlow& flow_;
    PlayHost& host_;
    bool running_ = true;
    bool rewindKeyBefore_ = false;
};

}  // namespace app

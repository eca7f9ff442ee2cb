/*
 * Runs one turn of input and simulation. pollEvents drains SDL's queue: each event goes to the
 * host first, then either to the mapper's hotkeys or to the pause menu. After the events it
 * applies the menu's held direction and any changed settings. runSteps then advances the game by
 * the frame's step count, or rewinds it. The loop shares the mapper, game, menu flow and host by
 * reference, and it keeps only the running flag and the rewind key's state from the previous
 * frame.
 */
#include "app/play/play_loop.h"

#include <cstddef>

#include "app/play/sdl_session.h"

namespace app {

namespace {

bool isKeyDown(const SDL_Event& event) {
    // Auto-repeats are dropped, so a held key counts once for a capture or a screenshot.
    return event.type == SDL_KEYDOWN && event.key.repeat == 0;
}

}  // namespace

PlayLoop::PlayLoop(InputMapper& input, GameApp& game, PauseFlow& flow, PlayHost& host)
    : input_(input), game_(game), flow_(flow), host_(host) {}

void PlayLoop::applySettings(const Settings& settings) {
    host_.applySettings(settings);
    input_.setBindings(settings.keys, settings.buttons);
    game_.setRewindEnabled(settings.rewind);
}

void PlayLoop::pollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        host_.sawEvent(event);
        handleEvent(event);
    }
    if (flow_.menuOpen()) flow_.navigate(input_.pollMenuDirection());
    // This is checked after all events, so changes made by this poll's menu events take effect in
    // the same turn.
    if (flow_.takeSettingsChanged()) applySettings(flow_.settings());
}

void PlayLoop::handleEvent(const SDL_Event& event) {
    if (event.type == SDL_QUIT) {
        running_ = false;
    } else if (isFullscreenToggle(event)) {
        host_.toggleFullscreen();
    } else if (!flow_.menuOpen()) {
        // The screenshot hotkey is handled here; any other hotkey goes to the menu flow with the
        // current picture.
        const HotkeyAction action = input_.handleEvent(event);
        if (action == kScreenshot) {
            host_.takeScreenshot();
        } else if (action != kHotkeyNone) {
            flow_.handleHotkey(action, game_.render());
        }
    } else {
        // Still seen by the mapper, so controllers plugged in now are opened.
        input_.handleEvent(event);
        handleMenuEvent(event);
    }
}

void PlayLoop::handleMenuEvent(const SDL_Event& event) {
    // During a capture only the matching kind of press counts, and every other event is ignored.
    if (flow_.captureState() == kCaptureKey) {
        if (isKeyDown(event)) {
            flow_.keyCaptured(event.key.keysym.scancode);
            input_.captured(event);
        }
    } else if (flow_.captureState() == kCaptureButton) {
        if (event.type == SDL_CONTROLLERBUTTONDOWN) {
            flow_.buttonCaptured(event.cbutton.button);
            input_.captured(event);
        } else if (isKeyDown(event) && event.key.keysym.scancode == SDL_SCANCODE_ESCAPE) {
            // Keyboard Escape cancels a button capture; the mapper is not told of it.
            flow_.buttonCaptured(kCancelButton);
        }
    } else if (isKeyDown(event) && event.key.keysym.scancode == input_.keys()[kScreenshotAction]) {
        host_.takeScreenshot();
    } else {
        flow_.navigate(input_.menuCommandFromEvent(event));
    }
}

void PlayLoop::runSteps(int steps) {
    // While the rewind key is held the game runs backwards at twice its rate, one picture a
    // frame; on the end screens the key starts the instant replay.
    const bool rewindKey = !flow_.menuOpen() && input_.rewindHeld();
    // The rewind goes on while the key is held and there is history left or a rewind is under way.
    const bool rewinding = rewindKey && (game_.canRewind() || game_.rewinding());
    if (rewinding) {
        // For example, 3 steps take the game back 6.
        game_.rewind(2 * static_cast<std::size_t>(steps));
    } else {
        game_.endRewind();
        // Only the press edge starts the replay, so a held key does not restart it every frame.
        if (rewindKey && !rewindKeyBefore_) game_.startInstantReplay();
    }
    rewindKeyBefore_ = rewindKey;
    // The loop stops as soon as a step ends the game or opens the menu.
    for (int i = 0; i < steps && running_ && !rewinding && !flow_.menuOpen(); ++i) {
        int held = input_.heldBits();
        const GameAppState state = game_.state();
        if ((state == kScreen || state == kBubbleOpen) && input_.controllerJumpHeld()) {
            held |= sim::kInputFire;
        }
        // Escape is passed only with a stop reason, on a screen or during a fade-out.
        const bool escape = input_.escapeHeld() &&
                            (!game_.stopReason().empty() || state == kScreen || state == kFadeOut);
        if (!game_.step(static_cast<std::uint8_t>(held), escape)) running_ = false;
    }
}

}  // namespace app

#pragma once

#include <SDL.h>

#include "base/log.h"

namespace app {

// SDL started for the length of a mode, shut down again on every way out.
class SdlSession {
  public:
    explicit SdlSession(Uint32 subsystems) {
        ok_ = SDL_Init(subsystems) == 0;
        if (!ok_) base::logMessage(base::kError, "SDL_Init: %s", SDL_GetError());
    }
    ~SdlSession() { SDL_Quit(); }
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;
    bool ok() const { return ok_; }

  private:
    bool ok_ = false;
};

// Seconds from SDL's performance counter.
class Clock {
  public:
    Clock() : frequency_(static_cast<double>(SDL_GetPerformanceFrequency())) {}
    double now() const { return static_cast<double>(SDL_GetPerformanceCounter()) / frequency_; }

  private:
    double frequency_;
};

// Sleeps for a short while with sub-millisecond precision where the system allows it.
void sleepSeconds(double seconds);

// Fullscreen toggles: F11, or Return with either Alt key held (repeats included).
inline bool isFullscreenToggle(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN) return false;
    const SDL_Keycode key = event.key.keysym.sym;
    return key == SDLK_F11 || (key == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT) != 0);
}

}  // namespace app

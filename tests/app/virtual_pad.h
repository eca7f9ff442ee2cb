#pragma once

// A game controller made inside the test process with SDL's virtual joysticks: no device, no
// driver, but the same hot-plug events, mapping and button and axis events as a real one.
#include <SDL.h>

#include <string>

class VirtualPad {
  public:
    // Plugged in at once; SDL reports it with the next events polled.
    explicit VirtualPad(const char* name = "Test Pad") {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        // A game-controller type with one joystick button per controller button and one axis per
        // controller axis, in SDL's order: SDL gives it the mapping button n = button n.
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.name = name;
        const int device = SDL_JoystickAttachVirtualEx(&desc);
        if (device < 0) {
            error_ = SDL_GetError();
            return;
        }
        id_ = SDL_JoystickGetDeviceInstanceID(device);
    }
    ~VirtualPad() { unplug(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    // Empty when the pad is plugged in and usable.
    const std::string& error() const { return error_; }

    void press(SDL_GameControllerButton button) { set(button, SDL_PRESSED); }
    void release(SDL_GameControllerButton button) { set(button, SDL_RELEASED); }
    void stick(int x, int y) {
        if (SDL_Joystick* joystick = handle()) {
            SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(x));
            SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(y));
        }
    }

    // Pulled out, whatever is held.
    void unplug() {
        if (joystick_ != nullptr) SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        const int device = deviceIndex();
        if (device >= 0) SDL_JoystickDetachVirtual(device);
        id_ = -1;
    }

  private:
    // Device indices shift as other pads come and go; the instance id stays.
    int deviceIndex() const {
        for (int device = 0; id_ >= 0 && device < SDL_NumJoysticks(); ++device) {
            if (SDL_JoystickGetDeviceInstanceID(device) == id_) return device;
        }
        return -1;
    }
    // Opened on first use, once the game has seen the pad arrive: SDL 2.26 drops the pending
    // device-added events of a joystick that is already open when another pad is pulled out
    // before they are polled.
    SDL_Joystick* handle() {
        if (joystick_ == nullptr && deviceIndex() >= 0) joystick_ = SDL_JoystickOpen(deviceIndex());
        return joystick_;
    }
    void set(SDL_GameControllerButton button, Uint8 state) {
        if (SDL_Joystick* joystick = handle())
            SDL_JoystickSetVirtualButton(joystick, button, state);
    }

    SDL_JoystickID id_ = -1;
    SDL_Joystick* joystick_ = nullptr;
    std::string error_;
};

#include "app/play/input_mapper.h"

#include <algorithm>
#include <cctype>

#include "base/log.h"

namespace app {

namespace {

constexpr int kScanReturn = 40;
constexpr int kScanEscape = 41;
constexpr int kScanBackspace = 42;  // rewind
constexpr int kScanF11 = 68;
constexpr int kScanKeypadEnter = 88;
constexpr int kButtonMenu = 6;          // SDL_CONTROLLER_BUTTON_START
constexpr int kButtonLeftShoulder = 9;  // rewind
constexpr int kFirstDpadButton = 11;
constexpr int kLastDpadButton = 14;

bool keyDown(const std::uint8_t* keyState, int keyCount, int scancode) {
    return scancode > 0 && scancode < keyCount && keyState[scancode] != 0;
}

bool buttonDown(const PadState& pad, int button) {
    return button >= 0 && button < static_cast<int>(pad.buttons.size()) && pad.buttons[button];
}

}  // namespace

KeyBindings defaultKeyBindings() {
    return {80, 79, 82, 81, 44, 62, 65, 58};
}
ButtonBindings defaultButtonBindings() {
    return {-1, -1, 1, -1, 0, 4, -1, -1};
}

const char* actionName(int action) {
    static const char* const names[kActionCount] = {"MOVE LEFT",  "MOVE RIGHT", "JUMP",
                                                    "DOWN",       "ACTION",     "QUICK SAVE",
                                                    "QUICK LOAD", "SCREENSHOT"};
    return action >= 0 && action < kActionCount ? names[action] : "";
}

bool setKeyBinding(KeyBindings& keys, int action, int scancode) {
    if (action < 0 || action >= kActionCount) return false;
    if (scancode == 0 || scancode == kScanReturn || scancode == kScanEscape ||
        scancode == kScanF11 || scancode == kScanKeypadEnter || scancode == kScanBackspace) {
        return false;
    }
    const int previous = keys[action];
    for (int other = 0; other < kActionCount; ++other) {
        if (other != action && keys[other] == scancode) keys[other] = previous;
    }
    keys[action] = scancode;
    return true;
}

bool setButtonBinding(ButtonBindings& buttons, int action, int button) {
    if (action < 0 || action >= kActionCount) return false;
    if (button == -1 || button == kButtonMenu || button == kButtonLeftShoulder ||
        (button >= kFirstDpadButton && button <= kLastDpadButton)) {
        return false;
    }
    if (action == kMoveLeft || action == kMoveRight || action == kDown) return false;
    const int previous = buttons[action];
    for (int other = 0; other < kActionCount; ++other) {
        if (other != action && buttons[other] == button) buttons[other] = previous;
    }
    buttons[action] = button;
    return true;
}

std::string keyName(int scancode) {
    switch (scancode) {
        case 0:
            return "NONE";
        case 79:
            return "RIGHT ARROW";
        case 80:
            return "LEFT ARROW";
        case 81:
            return "DOWN ARROW";
        case 82:
            return "UP ARROW";
        default:
            break;
    }
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return "?";
    const char* name = SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
    if (name == nullptr || name[0] == '\0') return "?";
    std::string upper(name);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

std::string buttonName(int button) {
    switch (button) {
        case 0:
            return "A";
        case 1:
            return "B";
        case 2:
            return "X";
        case 3:
            return "Y";
        case 4:
            return "VIEW";
        case 5:
            return "GUIDE";
        case 6:
            return "MENU";
        case 7:
            return "LS";
        case 8:
            return "RS";
        case 9:
            return "LB";
        case 10:
            return "RB";
        case 15:
            return "SHARE";
        case 16:
            return "P1";
        case 17:
            return "P2";
        case 18:
            return "P3";
        case 19:
            return "P4";
        case 20:
            return "TOUCHPAD";
        default:
            return "NONE";
    }
}

int padBits(const PadState& pad, const ButtonBindings& buttons) {
    int bits = 0;
    if (pad.leftY < -kStickThreshold || pad.up) bits |= 1;
    if (pad.leftY > kStickThreshold || pad.down) bits |= 2;
    if (pad.leftX < -kStickThreshold || pad.left) bits |= 4;
    if (pad.leftX > kStickThreshold || pad.right) bits |= 8;
    if (buttonDown(pad, buttons[kJump])) bits |= 1;
    if (buttonDown(pad, buttons[kActionButton])) bits |= 16;
    return bits;
}

int keyboardBits(const std::uint8_t* keyState, int keyCount, const KeyBindings& keys) {
    static constexpr struct {
        int action;
        int bit;
    } kHeld[] = {{kJump, 1}, {kDown, 2}, {kMoveLeft, 4}, {kMoveRight, 8}, {kActionButton, 16}};
    int bits = 0;
    for (const auto& held : kHeld) {
        if (keyDown(keyState, keyCount, keys[held.action])) bits |= held.bit;
    }
    return bits;
}

MenuCommand heldMenuDirection(const std::uint8_t* keyState, int keyCount,
                              const std::vector<PadState>& pads) {
    // The arrow keys are fixed here: the menu must stay usable whatever the bindings are.
    bool up = keyDown(keyState, keyCount, 82);
    bool down = keyDown(keyState, keyCount, 81);
    bool left = keyDown(keyState, keyCount, 80);
    bool right = keyDown(keyState, keyCount, 79);
    for (const PadState& pad : pads) {
        up = up || pad.up || pad.leftY < -kStickThreshold;
        down = down || pad.down || pad.leftY > kStickThreshold;
        left = left || pad.left || pad.leftX < -kStickThreshold;
        right = right || pad.right || pad.leftX > kStickThreshold;
    }
    if (up) return kMenuUp;
    if (down) return kMenuDown;
    if (left) return kMenuLeft;
    if (right) return kMenuRight;
    return kMenuNone;
}

void MenuRepeat::pressed(MenuCommand direction) {
    last_ = direction;
    count_ = 0;
}

MenuCommand MenuRepeat::next(MenuCommand held) {
    if (held != last_) {
        last_ = held;
        count_ = 0;
        return held;
    }
    if (held == kMenuNone) return kMenuNone;
    ++count_;
    return count_ >= 18 && (count_ - 18) % 5 == 0 ? held : kMenuNone;
}

InputMapper::InputMapper() : keys_(defaultKeyBindings()), buttons_(defaultButtonBindings()) {}

InputMapper::~InputMapper() {
    closeControllers();
}

void InputMapper::setBindings(const KeyBindings& keys, const ButtonBindings& buttons) {
    keys_ = keys;
    buttons_ = buttons;
}

void InputMapper::closeControllers() {
    for (SDL_GameController* controller : controllers_) SDL_GameControllerClose(controller);
    controllers_.clear();
}

void InputMapper::openController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (SDL_GameController* open : controllers_) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(open)) == id) return;
    }
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) return;  // ignored without a message
    controllers_.push_back(controller);
    const char* name = SDL_GameControllerName(controller);
    base::logMessage(base::kInfo, "controller connected: %s", name != nullptr ? name : "");
}

void InputMapper::openConnectedControllers() {
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) openController(i);
}

HotkeyAction InputMapper::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN: {
            if (event.key.repeat != 0) return kHotkeyNone;
            const int scancode = event.key.keysym.scancode;
            if (scancode == kScanEscape) return kPause;
            if (scancode == keys_[kScreenshotAction] && scancode != 0) return kScreenshot;
            if (scancode == keys_[kQuickSaveAction] && scancode != 0) return kQuickSave;
            if (scancode == keys_[kQuickLoadAction] && scancode != 0) return kQuickLoad;
            return kHotkeyNone;
        }
        case SDL_CONTROLLERBUTTONDOWN: {
            const int button = event.cbutton.button;
            if (button == kButtonMenu) return kPause;
            if (button == buttons_[kQuickSaveAction]) return kQuickSave;
            if (button == buttons_[kQuickLoadAction]) return kQuickLoad;
            if (button == buttons_[kScreenshotAction]) return kScreenshot;
            return kHotkeyNone;
        }
        case SDL_CONTROLLERDEVICEADDED:
            openController(event.cdevice.which);
            return kHotkeyNone;
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto gone = [&](SDL_GameController* controller) {
                if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) !=
                    event.cdevice.which) {
                    return false;
                }
                SDL_GameControllerClose(controller);
                return true;
            };
            controllers_.erase(std::remove_if(controllers_.begin(), controllers_.end(), gone),
                               controllers_.end());
            return kHotkeyNone;
        }
        default:
            return kHotkeyNone;
    }
}

std::vector<PadState> InputMapper::padStates() const {
    std::vector<PadState> pads;
    pads.reserve(controllers_.size());
    for (SDL_GameController* controller : controllers_) {
        PadState pad;
        pad.leftX = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX);
        pad.leftY = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY);
        pad.up = SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_DPAD_UP) != 0;
        pad.down = SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_DPAD_DOWN) != 0;
        pad.left = SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_DPAD_LEFT) != 0;
        pad.right = SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_DPAD_RIGHT) != 0;
        for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
            pad.buttons[b] = SDL_GameControllerGetButton(
                                 controller, static_cast<SDL_GameControllerButton>(b)) != 0;
        }
        pads.push_back(pad);
    }
    return pads;
}

int InputMapper::heldBits() const {
    int keyCount = 0;
    const std::uint8_t* keyState = SDL_GetKeyboardState(&keyCount);
    int bits = keyboardBits(keyState, keyCount, keys_);
    for (const PadState& pad : padStates()) bits |= padBits(pad, buttons_);
    return bits;
}

bool InputMapper::controllerJumpHeld() const {
    for (const PadState& pad : padStates()) {
        if (buttonDown(pad, buttons_[kJump])) return true;
    }
    return false;
}

bool InputMapper::escapeHeld() const {
    int keyCount = 0;
    const std::uint8_t* keyState = SDL_GetKeyboardState(&keyCount);
    return keyDown(keyState, keyCount, kScanEscape);
}

bool InputMapper::rewindHeld() const {
    int keyCount = 0;
    const std::uint8_t* keyState = SDL_GetKeyboardState(&keyCount);
    if (keyDown(keyState, keyCount, kScanBackspace)) return true;
    for (const PadState& pad : padStates()) {
        if (buttonDown(pad, kButtonLeftShoulder)) return true;
    }
    return false;
}

MenuCommand InputMapper::menuCommandFromEvent(const SDL_Event& event) {
    if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
        const int scancode = event.key.keysym.scancode;
        // An arrow key acts on its key-down too: a tap that is let go before the next frame's
        // poll (a short tap, or a stalled frame) would otherwise be lost.
        const MenuCommand arrow = scancode == 82   ? kMenuUp
                                  : scancode == 81 ? kMenuDown
                                  : scancode == 80 ? kMenuLeft
                                  : scancode == 79 ? kMenuRight
                                                   : kMenuNone;
        if (arrow != kMenuNone) {
            repeat_.pressed(arrow);
            return arrow;
        }
        if (scancode == kScanReturn || scancode == kScanKeypadEnter) {
            // Alt+Return belongs to the fullscreen toggle.
            return (event.key.keysym.mod & KMOD_ALT) != 0 ? kMenuNone : kMenuOk;
        }
        if (scancode == kScanEscape) return kMenuBack;
        return kMenuNone;
    }
    if (event.type == SDL_CONTROLLERBUTTONDOWN) {
        switch (event.cbutton.button) {
            case 0:
                return kMenuOk;
            case 1:
                return kMenuBack;
            case kButtonMenu:
                return kMenuButton;
            default:
                return kMenuNone;
        }
    }
    return kMenuNone;
}

MenuCommand InputMapper::pollMenuDirection() {
    int keyCount = 0;
    const std::uint8_t* keyState = SDL_GetKeyboardState(&keyCount);
    return repeat_.next(heldMenuDirection(keyState, keyCount, padStates()));
}

}  // namespace app

/*
 * Maps SDL keyboard and game-controller input to the game's held-input bits, hotkeys and menu
 * commands, and edits the bindings with swap-on-conflict rules. InputMapper owns the open
 * controllers. It opens them in a startup scan or when SDL reports an added device, and closes
 * them on removal or destruction. Every query re-reads SDL's keyboard array and the controllers
 * through padStates instead of keeping input state of its own. Menu movement has two paths that
 * share one MenuRepeat. menuCommandFromEvent acts on a direction's key-down at once and marks it
 * pressed; pollMenuDirection then feeds the held direction to the same MenuRepeat for auto-repeat.
 * captured marks a press a binding capture consumed, so it does not also move the menu.
 */
#include "app/play/input_mapper.h"

#include <algorithm>
#include <cctype>

#include "base/log.h"
#include "sim/simulation.h"

namespace app {

namespace {

constexpr int kScanReturn = SDL_SCANCODE_RETURN;
constexpr int kScanEscape = SDL_SCANCODE_ESCAPE;
// Although named for Backspace, this holds the rewind key's scancode; setKeyBinding refuses it and
// rewindHeld reads it directly.
constexpr int kScanBackspace = kRewindKey;
constexpr int kScanF11 = SDL_SCANCODE_F11;
constexpr int kScanKeypadEnter = SDL_SCANCODE_KP_ENTER;
// These two bound an inclusive range: the four d-pad values are contiguous in SDL's enum, from up
// to right.
constexpr int kFirstDpadButton = SDL_CONTROLLER_BUTTON_DPAD_UP;
constexpr int kLastDpadButton = SDL_CONTROLLER_BUTTON_DPAD_RIGHT;

// Scancode 0 means unbound and never counts as held; a stored scancode past SDL's array length
// reads as released instead of indexing out of range.
bool keyDown(const std::uint8_t* keyState, int keyCount, int scancode) {
    return scancode > 0 && scancode < keyCount && keyState[scancode] != 0;
}

// An unbound button (-1) or any value outside the pad's button array fails the range check and
// reads as released.
bool buttonDown(const PadState& pad, int button) {
    return button >= 0 && button < static_cast<int>(pad.buttons.size()) && pad.buttons[button];
}

// The menu direction a key-down or a controller button-down presses, if any: the fixed arrow keys
// and the d-pad.
MenuCommand pressedDirection(const SDL_Event& event) {
    // Only the first key-down counts; operating-system key repeats are ignored because MenuRepeat
    // makes its own repeat timing.
    if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
        switch (event.key.keysym.scancode) {
            case SDL_SCANCODE_UP:
                return kMenuUp;
            case SDL_SCANCODE_DOWN:
                return kMenuDown;
            case SDL_SCANCODE_LEFT:
                return kMenuLeft;
            case SDL_SCANCODE_RIGHT:
                return kMenuRight;
            default:
                return kMenuNone;
        }
    }
    if (event.type == SDL_CONTROLLERBUTTONDOWN) {
        switch (event.cbutton.button) {
            case SDL_CONTROLLER_BUTTON_DPAD_UP:
                return kMenuUp;
            case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                return kMenuDown;
            case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                return kMenuLeft;
            case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                return kMenuRight;
            default:
                return kMenuNone;
        }
    }
    return kMenuNone;
}

}  // namespace

// Values follow the Action order: arrows for the two moves, jump and down, Space for action, F5
// quick save, F8 quick load, F1 screenshot.
KeyBindings defaultKeyBindings() {
    return {SDL_SCANCODE_LEFT,  SDL_SCANCODE_RIGHT, SDL_SCANCODE_UP, SDL_SCANCODE_DOWN,
            SDL_SCANCODE_SPACE, SDL_SCANCODE_F5,    SDL_SCANCODE_F8, SDL_SCANCODE_F1};
}
// Movement stays unbound on a controller because padBits drives it from the d-pad and stick; quick
// load and screenshot start unbound.
ButtonBindings defaultButtonBindings() {
    ButtonBindings buttons;
    buttons.fill(SDL_CONTROLLER_BUTTON_INVALID);
    buttons[kJump] = SDL_CONTROLLER_BUTTON_B;
    buttons[kActionButton] = SDL_CONTROLLER_BUTTON_A;
    buttons[kQuickSaveAction] = SDL_CONTROLLER_BUTTON_BACK;
    return buttons;
}

const char* actionName(int action) {
    static const char* const names[kActionCount] = {"MOVE LEFT",  "MOVE RIGHT", "JUMP",
                                                    "DOWN",       "ACTION",     "QUICK SAVE",
                                                    "QUICK LOAD", "SCREENSHOT"};
    // An out-of-range action gives an empty name instead of reading past the table.
    return action >= 0 && action < kActionCount ? names[action] : "";
}

bool setKeyBinding(KeyBindings& keys, int action, int scancode) {
    if (action < 0 || action >= kActionCount) return false;
    // Zero is refused here, so unbinding a key through this function is impossible; the rest are
    // keys whose meaning other code fixes.
    if (scancode == 0 || scancode == kScanReturn || scancode == kScanEscape ||
        scancode == kScanF11 || scancode == kScanKeypadEnter || scancode == kScanBackspace) {
        return false;
    }
    // Every other action holding the new key takes the old key. E.g. jump on Up and down on Down:
    // binding jump to Down leaves down on Up.
    const int previous = keys[action];
    for (int other = 0; other < kActionCount; ++other) {
        if (other != action && keys[other] == scancode) keys[other] = previous;
    }
    keys[action] = scancode;
    return true;
}

bool setButtonBinding(ButtonBindings& buttons, int action, int button) {
    if (action < 0 || action >= kActionCount) return false;
    // -1 would unbind, and Start, the left shoulder and the d-pad keep fixed roles in handleEvent,
    // rewindHeld and padBits.
    if (button == -1 || button == kPauseButton || button == kRewindButton ||
        (button >= kFirstDpadButton && button <= kLastDpadButton)) {
        return false;
    }
    // The movement actions are refused even for a valid button, since padBits never reads a button
    // for them.
    if (action == kMoveLeft || action == kMoveRight || action == kDown) return false;
    // previous can be -1, which unbinds the displaced action. With defaults, binding quick load to
    // A leaves the action button unbound.
    const int previous = buttons[action];
    for (int other = 0; other < kActionCount; ++other) {
        if (other != action && buttons[other] == button) buttons[other] = previous;
    }
    buttons[action] = button;
    return true;
}

// The arrow keys get explicit names; any other scancode uses SDL's name in upper case, and an
// out-of-range or unnamed one gives "?".
std::string keyName(int scancode) {
    switch (scancode) {
        case 0:
            return "NONE";
        case SDL_SCANCODE_RIGHT:
            return "RIGHT ARROW";
        case SDL_SCANCODE_LEFT:
            return "LEFT ARROW";
        case SDL_SCANCODE_DOWN:
            return "DOWN ARROW";
        case SDL_SCANCODE_UP:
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

// Any button without a case, the unbound -1 included, shows as "NONE".
std::string buttonName(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return "A";
        case SDL_CONTROLLER_BUTTON_B:
            return "B";
        case SDL_CONTROLLER_BUTTON_X:
            return "X";
        case SDL_CONTROLLER_BUTTON_Y:
            return "Y";
        case SDL_CONTROLLER_BUTTON_BACK:
            return "VIEW";
        case SDL_CONTROLLER_BUTTON_GUIDE:
            return "GUIDE";
        case SDL_CONTROLLER_BUTTON_START:
            return "MENU";
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return "LS";
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return "RS";
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return "LB";
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return "RB";
        case SDL_CONTROLLER_BUTTON_MISC1:
            return "SHARE";
        case SDL_CONTROLLER_BUTTON_PADDLE1:
            return "P1";
        case SDL_CONTROLLER_BUTTON_PADDLE2:
            return "P2";
        case SDL_CONTROLLER_BUTTON_PADDLE3:
            return "P3";
        case SDL_CONTROLLER_BUTTON_PADDLE4:
            return "P4";
        case SDL_CONTROLLER_BUTTON_TOUCHPAD:
            return "TOUCHPAD";
        default:
            return "NONE";
    }
}

// Stick and d-pad are always read whatever the bindings. E.g. leftX -20000 passes -16000 and sets
// the left bit; the jump button sets the same up bit as pushing up.
int padBits(const PadState& pad, const ButtonBindings& buttons) {
    int bits = 0;
    if (pad.leftY < -kStickThreshold || pad.up) bits |= sim::kInputUp;
    if (pad.leftY > kStickThreshold || pad.down) bits |= sim::kInputDown;
    if (pad.leftX < -kStickThreshold || pad.left) bits |= sim::kInputLeft;
    if (pad.leftX > kStickThreshold || pad.right) bits |= sim::kInputRight;
    if (buttonDown(pad, buttons[kJump])) bits |= sim::kInputUp;
    if (buttonDown(pad, buttons[kActionButton])) bits |= sim::kInputFire;
    return bits;
}

// Only the five held actions are read here; the three hotkey actions come through handleEvent as
// key-down events.
int keyboardBits(const std::uint8_t* keyState, int keyCount, const KeyBindings& keys) {
    static constexpr struct {
        int action;
        int bit;
    } kHeld[] = {{kJump, sim::kInputUp},
                 {kDown, sim::kInputDown},
                 {kMoveLeft, sim::kInputLeft},
                 {kMoveRight, sim::kInputRight},
                 {kActionButton, sim::kInputFire}};
    int bits = 0;
    for (const auto& held : kHeld) {
        if (keyDown(keyState, keyCount, keys[held.action])) bits |= held.bit;
    }
    return bits;
}

// With several directions held across keyboard and pads, up wins over down, down over left, and
// left over right.
MenuCommand heldMenuDirection(const std::uint8_t* keyState, int keyCount,
                              const std::vector<PadState>& pads) {
    // The arrow keys are fixed here: the menu must stay usable whatever the bindings are.
    bool up = keyDown(keyState, keyCount, SDL_SCANCODE_UP);
    bool down = keyDown(keyState, keyCount, SDL_SCANCODE_DOWN);
    bool left = keyDown(keyState, keyCount, SDL_SCANCODE_LEFT);
    bool right = keyDown(keyState, keyCount, SDL_SCANCODE_RIGHT);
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

// Any change, release to none included, is returned at once and restarts the count. Holding the
// same direction returns it at counts 18, 23, 28 and so on, and none in between.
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

// Controllers stay closed until openConnectedControllers or an added-device event opens them.
InputMapper::InputMapper() : keys_(defaultKeyBindings()), buttons_(defaultButtonBindings()) {}

// Copying is deleted, so each controller handle is closed by exactly one mapper.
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
    // Joysticks SDL cannot map as game controllers are skipped.
    if (!SDL_IsGameController(deviceIndex)) return;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // A device already open under the same instance ID is not opened again, so a device found by
    // the startup scan and then reported as added is held once.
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

// Key repeats are dropped, so a held hotkey fires once. Escape is fixed as pause; bound keys
// compare with a nonzero check so an unbound 0 never matches.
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
            // Button numbers from SDL are never negative, so an unbound -1 binding cannot match
            // any of these comparisons.
            if (button == kPauseButton) return kPause;
            if (button == buttons_[kQuickSaveAction]) return kQuickSave;
            if (button == buttons_[kQuickLoadAction]) return kQuickLoad;
            if (button == buttons_[kScreenshotAction]) return kScreenshot;
            return kHotkeyNone;
        }
        case SDL_CONTROLLERDEVICEADDED:
            openController(event.cdevice.which);
            return kHotkeyNone;
        // For a removed device, which carries the instance ID; the controller is closed inside the
        // predicate, before its pointer is erased from the list.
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

// Each call takes a fresh reading of every open controller, every button from 0 up to SDL's count
// included.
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

// Keyboard and all controllers are ORed, so an input held on any device counts.
int InputMapper::heldBits() const {
    int keyCount = 0;
    const std::uint8_t* keyState = SDL_GetKeyboardState(&keyCount);
    int bits = keyboardBits(keyState, keyCount, keys_);
    for (const PadState& pad : padStates()) bits |= padBits(pad, buttons_);
    return bits;
}

// Only controllers are checked, through the bound jump button; the keyboard's jump key is ignored
// here.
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

// The fixed rewind key and button are read directly, not through the bindings, so rebinding cannot
// move them.
bool InputMapper::rewindHeld() const {
    int keyCount = 0;
    const std::uint8_t* keyState = SDL_GetKeyboardState(&keyCount);
    if (keyDown(keyState, keyCount, kScanBackspace)) return true;
    for (const PadState& pad : padStates()) {
        if (buttonDown(pad, kRewindButton)) return true;
    }
    return false;
}

MenuCommand InputMapper::menuCommandFromEvent(const SDL_Event& event) {
    // An arrow key or the d-pad acts on its press too: a tap that is let go before the next
    // frame's poll (a short tap, or a stalled frame) would otherwise be lost.
    const MenuCommand direction = pressedDirection(event);
    if (direction != kMenuNone) {
        repeat_.pressed(direction);
        return direction;
    }
    if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
        const int scancode = event.key.keysym.scancode;
        if (scancode == kScanReturn || scancode == kScanKeypadEnter) {
            // Alt+Return belongs to the fullscreen toggle.
            return (event.key.keysym.mod & KMOD_ALT) != 0 ? kMenuNone : kMenuOk;
        }
        if (scancode == kScanEscape) return kMenuBack;
        return kMenuNone;
    }
    // On a controller A, B and Start are fixed menu buttons regardless of the bindings.
    if (event.type == SDL_CONTROLLERBUTTONDOWN) {
        switch (event.cbutton.button) {
            case SDL_CONTROLLER_BUTTON_A:
                return kMenuOk;
            case SDL_CONTROLLER_BUTTON_B:
                return kMenuBack;
            case kPauseButton:
                return kMenuButton;
            default:
                return kMenuNone;
        }
    }
    return kMenuNone;
}

void InputMapper::captured(const SDL_Event& event) {
    // Only arrow-key or d-pad presses change the repeat state; other captured presses leave it
    // alone.
    const MenuCommand direction = pressedDirection(event);
    if (direction != kMenuNone) repeat_.pressed(direction);
}

// Only the held state is read here; a press and release between two polls is seen through
// menuCommandFromEvent instead.
MenuCommand InputMapper::pollMenuDirection() {
    int keyCount = 0;
    const std::uint8_t* keyState = SDL_GetKeyboardState(&keyCount);
    return repeat_.next(heldMenuDirection(keyState, keyCount, padStates()));
}

}  // namespace app

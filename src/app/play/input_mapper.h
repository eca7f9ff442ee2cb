#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace app {

// The eight bindable actions, in the order the settings file stores them.
enum Action : int {
    kMoveLeft = 0,
    kMoveRight = 1,
    kJump = 2,
    kDown = 3,
    kActionButton = 4,
    kQuickSaveAction = 5,
    kQuickLoadAction = 6,
    kScreenshotAction = 7,
};
inline constexpr int kActionCount = 8;

enum HotkeyAction : int {
    kHotkeyNone = 0,
    kQuickSave = 1,
    kQuickLoad = 2,
    kScreenshot = 3,
    kPause = 4
};

enum MenuCommand : int {
    kMenuNone = 0,
    kMenuUp = 1,
    kMenuDown = 2,
    kMenuLeft = 3,
    kMenuRight = 4,
    kMenuOk = 5,
    kMenuBack = 6,
    kMenuButton = 7,
};

// Keys are SDL scancodes (USB HID usage numbers), 0 = unbound; buttons are SDL game-controller
// button numbers, -1 = unbound. These numbers are what the settings file stores.
using KeyBindings = std::array<int, kActionCount>;
using ButtonBindings = std::array<int, kActionCount>;

// The rewind's fixed key and button: Backspace and the left shoulder.
inline constexpr int kRewindKey = SDL_SCANCODE_BACKSPACE;
// The fixed button of the menu: Start pauses and closes the menu; no action can take it.
inline constexpr int kPauseButton = SDL_CONTROLLER_BUTTON_START;
inline constexpr int kRewindButton = SDL_CONTROLLER_BUTTON_LEFTSHOULDER;

KeyBindings defaultKeyBindings();
ButtonBindings defaultButtonBindings();
const char* actionName(int action);

// Both swap: the action that held the key or button before gets the changed action's old one.
// Refused (false, nothing changed): keys reserved for the menu, the fullscreen toggle and the
// rewind (Backspace); the menu button, the rewind's left shoulder, d-pad buttons, "no button", and
// any button for the movement actions.
bool setKeyBinding(KeyBindings& keys, int action, int scancode);
bool setButtonBinding(ButtonBindings& buttons, int action, int button);

std::string keyName(int scancode);
std::string buttonName(int button);

// What one controller reports at one moment, read through SDL or made up by a test.
struct PadState {
    int leftX = 0;
    int leftY = 0;
    bool up = false, down = false, left = false, right = false;  // d-pad
    std::array<bool, SDL_CONTROLLER_BUTTON_MAX> buttons{};
};

// A stick beyond +-16000 counts as pushed; -16000..16000 is centred.
inline constexpr int kStickThreshold = 16000;

// Held-input bits (1 up, 2 down, 4 left, 8 right, 16 fire) from one controller.
int padBits(const PadState& pad, const ButtonBindings& buttons);
// Held-input bits from a keyboard state array indexed by scancode.
int keyboardBits(const std::uint8_t* keyState, int keyCount, const KeyBindings& keys);

// The held menu direction (up, down, left, right or none) of a keyboard state and some pads.
MenuCommand heldMenuDirection(const std::uint8_t* keyState, int keyCount,
                              const std::vector<PadState>& pads);

// Auto-repeat of a held menu direction: at once, again 18 frames later, then every 5 frames.
class MenuRepeat {
  public:
    MenuCommand next(MenuCommand held);
    // A direction already acted on from its key-down: the next poll that finds it held counts
    // towards the repeat instead of acting again.
    void pressed(MenuCommand direction);

  private:
    MenuCommand last_ = kMenuNone;
    int count_ = 0;
};

// Turns the keyboard and any number of controllers into held inputs, hotkeys and menu commands.
class InputMapper {
  public:
    InputMapper();
    ~InputMapper();
    InputMapper(const InputMapper&) = delete;
    InputMapper& operator=(const InputMapper&) = delete;

    void setBindings(const KeyBindings& keys, const ButtonBindings& buttons);
    const KeyBindings& keys() const { return keys_; }
    const ButtonBindings& buttons() const { return buttons_; }

    void openConnectedControllers();
    void closeControllers();
    HotkeyAction handleEvent(const SDL_Event& event);
    int heldBits() const;
    bool controllerJumpHeld() const;
    bool escapeHeld() const;
    // The rewind's fixed key and button: Backspace, or any controller's left shoulder.
    bool rewindHeld() const;
    MenuCommand menuCommandFromEvent(const SDL_Event& event);
    // A key or button press that a binding capture took: an arrow key or d-pad direction it holds
    // does not also move the menu at the next poll.
    void captured(const SDL_Event& event);
    MenuCommand pollMenuDirection();

  private:
    std::vector<PadState> padStates() const;
    void openController(int deviceIndex);

    KeyBindings keys_;
    ButtonBindings buttons_;
    std::vector<SDL_GameController*> controllers_;
    MenuRepeat repeat_;
};

}  // namespace app

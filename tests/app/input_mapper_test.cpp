/*
 * Tests the mapping from SDL keyboard and controller input to the game's held input bits, one-shot
 * hotkeys and menu commands, plus the rules for rebinding. Bindings are tables indexed by action:
 * setKeyBinding and setButtonBinding refuse some keys and buttons, and hand a key that is already
 * taken to its old owner by swapping. keyboardBits and padBits read polled held state each frame,
 * while InputMapper turns single events into hotkeys or menu commands. MenuRepeat turns a
 * direction held across frames into spaced moves, and pressed() lets a key-down event count as the
 * first of them.
 */
#include "app/play/input_mapper.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace app;

// Starts from a zeroed event and sets only the fields the mapper reads; the scancode is a plain
// int so that 0 and other raw values can be passed.
SDL_Event keyDown(int scancode, bool repeat = false, Uint16 mod = 0) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
    event.key.keysym.mod = mod;
    return event;
}

SDL_Event buttonDown(int button) {
    SDL_Event event{};
    event.type = SDL_CONTROLLERBUTTONDOWN;
    event.cbutton.button = static_cast<Uint8>(button);
    return event;
}

// The swap keeps every action bound and no key shared: QUICK SAVE ends up on UP, the key JUMP held
// before.
TEST(KeyBinding, BindingAHeldKeySwapsWithThePreviousOwner) {
    KeyBindings keys = defaultKeyBindings();
    ASSERT_TRUE(setKeyBinding(keys, kJump, SDL_SCANCODE_F5));  // held by QUICK SAVE
    EXPECT_EQ(keys[kJump], SDL_SCANCODE_F5);
    EXPECT_EQ(keys[kQuickSaveAction], SDL_SCANCODE_UP);  // JUMP's old key
}

// Scancode 0, Return, Escape, F11 and keypad Enter are all refused, and the whole table must match
// the defaults afterwards, not just JUMP's entry.
TEST(KeyBinding, ReservedKeysAreRefusedAndNothingChanges) {
    for (int reserved : {0, int{SDL_SCANCODE_RETURN}, int{SDL_SCANCODE_ESCAPE},
                         int{SDL_SCANCODE_F11}, int{SDL_SCANCODE_KP_ENTER}}) {
        KeyBindings keys = defaultKeyBindings();
        EXPECT_FALSE(setKeyBinding(keys, kActionButton, reserved)) << reserved;
        EXPECT_EQ(keys, defaultKeyBindings());
    }
}

TEST(ButtonBinding, RefusalsAndSwaps) {
    struct Case {
        int action;
        int button;
        bool accepted;
    };
    // Invalid, Start and d-pad buttons are refused for JUMP; X is refused for the three movement
    // actions but accepted for quick load; MISC1 is accepted for ACTION.
    const Case cases[] = {
        {kJump, SDL_CONTROLLER_BUTTON_INVALID, false},
        {kJump, SDL_CONTROLLER_BUTTON_START, false},
        {kJump, SDL_CONTROLLER_BUTTON_DPAD_UP, false},
        {kJump, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false},
        {kMoveLeft, SDL_CONTROLLER_BUTTON_X, false},
        {kMoveRight, SDL_CONTROLLER_BUTTON_X, false},
        {kDown, SDL_CONTROLLER_BUTTON_X, false},
        {kQuickLoadAction, SDL_CONTROLLER_BUTTON_X, true},
        {kActionButton, SDL_CONTROLLER_BUTTON_MISC1, true},
    };
    for (const Case& c : cases) {
        ButtonBindings buttons = defaultButtonBindings();
        EXPECT_EQ(setButtonBinding(buttons, c.action, c.button), c.accepted)
            << c.action << " " << c.button;
        if (!c.accepted) {
            EXPECT_EQ(buttons, defaultButtonBindings());
        }
    }
    // B is JUMP's default button, so taking A from ACTION hands ACTION the B button.
    ButtonBindings buttons = defaultButtonBindings();
    ASSERT_TRUE(setButtonBinding(buttons, kJump, SDL_CONTROLLER_BUTTON_A));  // held by ACTION
    EXPECT_EQ(buttons[kJump], SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(buttons[kActionButton], SDL_CONTROLLER_BUTTON_B);
}

// Scancode 0, index -1 and a d-pad button all read NONE, while an out-of-range scancode such as
// 1000 reads "?".
TEST(DisplayNames, KeysAndButtons) {
    EXPECT_EQ(keyName(0), "NONE");
    EXPECT_EQ(keyName(SDL_SCANCODE_LEFT), "LEFT ARROW");
    EXPECT_EQ(keyName(SDL_SCANCODE_SPACE), "SPACE");
    EXPECT_EQ(keyName(SDL_SCANCODE_F5), "F5");
    EXPECT_EQ(keyName(SDL_SCANCODE_A), "A");
    EXPECT_EQ(keyName(1000), "?");
    EXPECT_EQ(buttonName(SDL_CONTROLLER_BUTTON_BACK), "VIEW");
    EXPECT_EQ(buttonName(SDL_CONTROLLER_BUTTON_TOUCHPAD), "TOUCHPAD");
    EXPECT_EQ(buttonName(-1), "NONE");
    EXPECT_EQ(buttonName(SDL_CONTROLLER_BUTTON_DPAD_DOWN), "NONE");
}

// With up, space, F5 and F1 held, only up (1) and space (16) give bits, because the F5 and F1
// hotkeys never hold. Left, down and right (scancodes 80, 81, 79) give 4, 2 and 8.
TEST(HeldBits, KeyboardFollowsBindingsAndHotkeysNeverHold) {
    std::vector<std::uint8_t> state(SDL_NUM_SCANCODES, 0);
    const KeyBindings keys = defaultKeyBindings();
    state[82] = state[44] = state[62] = state[58] = 1;  // up, space, F5, F1
    EXPECT_EQ(keyboardBits(state.data(), static_cast<int>(state.size()), keys), 1 | 16);
    state.assign(state.size(), 0);
    state[80] = state[79] = state[81] = 1;
    EXPECT_EQ(keyboardBits(state.data(), static_cast<int>(state.size()), keys), 2 | 4 | 8);
}

// An axis must go beyond 16000 in magnitude, so exactly ±16000 gives nothing. Negative y is up (1)
// and positive y is down (2). The corner case -32768, 32767 sets left and down together: 4 | 2 =
// 6.
TEST(HeldBits, StickThresholdsAndButtons) {
    const ButtonBindings buttons = defaultButtonBindings();
    struct Case {
        int x, y;
        int bits;
    };
    const Case cases[] = {{-16000, 0, 0}, {-16001, 0, 4}, {16000, 0, 0},     {16001, 0, 8},
                          {0, -16001, 1}, {0, 16001, 2},  {-32768, 32767, 6}};
    for (const Case& c : cases) {
        PadState pad;
        pad.leftX = c.x;
        pad.leftY = c.y;
        EXPECT_EQ(padBits(pad, buttons), c.bits) << c.x << "," << c.y;
    }
    // Buttons count through the bindings (B for JUMP gives 1, A for ACTION gives 16), and the
    // d-pad right flag adds 8.
    PadState pad;
    pad.buttons[SDL_CONTROLLER_BUTTON_B] = true;  // JUMP
    pad.buttons[SDL_CONTROLLER_BUTTON_A] = true;  // ACTION
    pad.right = true;
    EXPECT_EQ(padBits(pad, buttons), 1 | 8 | 16);
}

// UP and A are held inputs, not hotkeys, so they return kHotkeyNone.
TEST(Hotkeys, KeysAndButtonsWithoutRepeats) {
    InputMapper mapper;
    EXPECT_EQ(mapper.handleEvent(keyDown(SDL_SCANCODE_ESCAPE)), kPause);
    EXPECT_EQ(mapper.handleEvent(keyDown(SDL_SCANCODE_F1)), kScreenshot);
    EXPECT_EQ(mapper.handleEvent(keyDown(SDL_SCANCODE_F5)), kQuickSave);
    // A held F5 saves once.
    EXPECT_EQ(mapper.handleEvent(keyDown(SDL_SCANCODE_F5, true)), kHotkeyNone);
    EXPECT_EQ(mapper.handleEvent(keyDown(SDL_SCANCODE_F8)), kQuickLoad);
    EXPECT_EQ(mapper.handleEvent(keyDown(SDL_SCANCODE_UP)), kHotkeyNone);
    EXPECT_EQ(mapper.handleEvent(buttonDown(SDL_CONTROLLER_BUTTON_START)), kPause);
    EXPECT_EQ(mapper.handleEvent(buttonDown(SDL_CONTROLLER_BUTTON_BACK)), kQuickSave);
    EXPECT_EQ(mapper.handleEvent(buttonDown(SDL_CONTROLLER_BUTTON_A)), kHotkeyNone);
}

// A Return carrying Alt, or a repeated Return, is not OK.
TEST(MenuCommands, FromEvents) {
    InputMapper mapper;
    EXPECT_EQ(mapper.menuCommandFromEvent(keyDown(SDL_SCANCODE_RETURN)), kMenuOk);
    EXPECT_EQ(mapper.menuCommandFromEvent(keyDown(SDL_SCANCODE_KP_ENTER)), kMenuOk);
    EXPECT_EQ(mapper.menuCommandFromEvent(keyDown(SDL_SCANCODE_RETURN, false, KMOD_LALT)),
              kMenuNone);
    EXPECT_EQ(mapper.menuCommandFromEvent(keyDown(SDL_SCANCODE_RETURN, true)), kMenuNone);
    EXPECT_EQ(mapper.menuCommandFromEvent(keyDown(SDL_SCANCODE_ESCAPE)), kMenuBack);
    EXPECT_EQ(mapper.menuCommandFromEvent(buttonDown(SDL_CONTROLLER_BUTTON_A)), kMenuOk);
    EXPECT_EQ(mapper.menuCommandFromEvent(buttonDown(SDL_CONTROLLER_BUTTON_B)), kMenuBack);
    EXPECT_EQ(mapper.menuCommandFromEvent(buttonDown(SDL_CONTROLLER_BUTTON_START)), kMenuButton);
    EXPECT_EQ(mapper.menuCommandFromEvent(buttonDown(SDL_CONTROLLER_BUTTON_X)), kMenuNone);
}

// A held direction moves on its first frame, then after 18 frames, then every 5. A frame with no
// direction resets the count, so the next press moves at once.
TEST(MenuCommands, HeldDirectionRepeatsOnFrames0_18_23_28) {
    MenuRepeat repeat;
    std::vector<int> moved;
    for (int frame = 0; frame < 30; ++frame) {
        if (repeat.next(kMenuDown) == kMenuDown) moved.push_back(frame);
    }
    EXPECT_EQ(moved, (std::vector<int>{0, 18, 23, 28}));
    EXPECT_EQ(repeat.next(kMenuNone), kMenuNone);
    EXPECT_EQ(repeat.next(kMenuUp), kMenuUp);
}

// A tap let go before the frame's poll still moves once; a key-down followed by a poll that finds
// the key held moves once, then repeats on the same frames as a held key.
TEST(MenuCommands, ArrowKeyDownsActOnceWithoutLosingShortTaps) {
    // Arrow key-downs map straight to menu directions; auto-repeat events give nothing, since
    // holding is left to MenuRepeat.
    InputMapper mapper;
    EXPECT_EQ(mapper.menuCommandFromEvent(keyDown(SDL_SCANCODE_DOWN)), kMenuDown);
    EXPECT_EQ(mapper.menuCommandFromEvent(keyDown(SDL_SCANCODE_UP)), kMenuUp);
    EXPECT_EQ(mapper.menuCommandFromEvent(keyDown(SDL_SCANCODE_RIGHT, true)), kMenuNone);

    // pressed() counts the event's move as frame 0, so a poll that finds the key still held does
    // not move again until frame 18.
    MenuRepeat repeat;
    repeat.pressed(kMenuDown);
    std::vector<int> moved;
    for (int frame = 1; frame < 30; ++frame) {
        if (repeat.next(kMenuDown) == kMenuDown) moved.push_back(frame);
    }
    EXPECT_EQ(moved, (std::vector<int>{18, 23, 28}));
    // After a tap released before the poll, next(kMenuNone) resets the state, so a later press
    // moves on its first frame.
    repeat.pressed(kMenuLeft);
    EXPECT_EQ(repeat.next(kMenuNone), kMenuNone);  // let go before the poll
    EXPECT_EQ(repeat.next(kMenuLeft), kMenuLeft);  // and pressed again later
}

// With both down and left arrows held, down is chosen. A pad pushed up wins over the keyboard's
// down. No bindings are passed in, so the arrow keys are read directly.
TEST(MenuCommands, DirectionPrecedenceAndFixedArrows) {
    std::vector<std::uint8_t> state(SDL_NUM_SCANCODES, 0);
    const int n = static_cast<int>(state.size());
    state[81] = state[80] = 1;  // down and left arrows
    EXPECT_EQ(heldMenuDirection(state.data(), n, {}), kMenuDown);
    PadState pad;
    pad.leftY = -16001;
    EXPECT_EQ(heldMenuDirection(state.data(), n, {pad}), kMenuUp);
    state.assign(state.size(), 0);
    EXPECT_EQ(heldMenuDirection(state.data(), n, {}), kMenuNone);
}

}  // namespace

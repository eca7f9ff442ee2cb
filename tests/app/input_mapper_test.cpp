#include "app/play/input_mapper.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace app;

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

TEST(KeyBinding, BindingAHeldKeySwapsWithThePreviousOwner) {
    KeyBindings keys = defaultKeyBindings();
    ASSERT_TRUE(setKeyBinding(keys, kJump, 62));  // F5, held by QUICK SAVE
    EXPECT_EQ(keys[kJump], 62);
    EXPECT_EQ(keys[kQuickSaveAction], 82);  // JUMP's old up arrow
}

TEST(KeyBinding, ReservedKeysAreRefusedAndNothingChanges) {
    for (int reserved : {0, 40, 41, 68, 88}) {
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
    const Case cases[] = {
        {kJump, -1, false}, {kJump, 6, false},           {kJump, 11, false},
        {kJump, 14, false}, {kMoveLeft, 2, false},       {kMoveRight, 2, false},
        {kDown, 2, false},  {kQuickLoadAction, 2, true}, {kActionButton, 15, true},
    };
    for (const Case& c : cases) {
        ButtonBindings buttons = defaultButtonBindings();
        EXPECT_EQ(setButtonBinding(buttons, c.action, c.button), c.accepted)
            << c.action << " " << c.button;
        if (!c.accepted) {
            EXPECT_EQ(buttons, defaultButtonBindings());
        }
    }
    ButtonBindings buttons = defaultButtonBindings();
    ASSERT_TRUE(setButtonBinding(buttons, kJump, 0));  // A, held by ACTION
    EXPECT_EQ(buttons[kJump], 0);
    EXPECT_EQ(buttons[kActionButton], 1);
}

TEST(DisplayNames, KeysAndButtons) {
    EXPECT_EQ(keyName(0), "NONE");
    EXPECT_EQ(keyName(80), "LEFT ARROW");
    EXPECT_EQ(keyName(44), "SPACE");
    EXPECT_EQ(keyName(62), "F5");
    EXPECT_EQ(keyName(4), "A");
    EXPECT_EQ(keyName(1000), "?");
    EXPECT_EQ(buttonName(4), "VIEW");
    EXPECT_EQ(buttonName(20), "TOUCHPAD");
    EXPECT_EQ(buttonName(-1), "NONE");
    EXPECT_EQ(buttonName(12), "NONE");
}

TEST(HeldBits, KeyboardFollowsBindingsAndHotkeysNeverHold) {
    std::vector<std::uint8_t> state(SDL_NUM_SCANCODES, 0);
    const KeyBindings keys = defaultKeyBindings();
    state[82] = state[44] = state[62] = state[58] = 1;  // up, space, F5, F1
    EXPECT_EQ(keyboardBits(state.data(), static_cast<int>(state.size()), keys), 1 | 16);
    state.assign(state.size(), 0);
    state[80] = state[79] = state[81] = 1;
    EXPECT_EQ(keyboardBits(state.data(), static_cast<int>(state.size()), keys), 2 | 4 | 8);
}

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
    PadState pad;
    pad.buttons[1] = true;  // B = JUMP
    pad.buttons[0] = true;  // A = ACTION
    pad.right = true;
    EXPECT_EQ(padBits(pad, buttons), 1 | 8 | 16);
}

TEST(Hotkeys, KeysAndButtonsWithoutRepeats) {
    InputMapper mapper;
    EXPECT_EQ(mapper.handleEvent(keyDown(41)), kPause);
    EXPECT_EQ(mapper.handleEvent(keyDown(58)), kScreenshot);
    EXPECT_EQ(mapper.handleEvent(keyDown(62)), kQuickSave);
    EXPECT_EQ(mapper.handleEvent(keyDown(62, true)), kHotkeyNone);  // a held F5 saves once
    EXPECT_EQ(mapper.handleEvent(keyDown(65)), kQuickLoad);
    EXPECT_EQ(mapper.handleEvent(keyDown(82)), kHotkeyNone);
    EXPECT_EQ(mapper.handleEvent(buttonDown(6)), kPause);
    EXPECT_EQ(mapper.handleEvent(buttonDown(4)), kQuickSave);
    EXPECT_EQ(mapper.handleEvent(buttonDown(0)), kHotkeyNone);
}

TEST(MenuCommands, FromEvents) {
    InputMapper mapper;
    EXPECT_EQ(mapper.menuCommandFromEvent(keyDown(40)), kMenuOk);
    EXPECT_EQ(mapper.menuCommandFromEvent(keyDown(88)), kMenuOk);
    EXPECT_EQ(mapper.menuCommandFromEvent(keyDown(40, false, KMOD_LALT)), kMenuNone);
    EXPECT_EQ(mapper.menuCommandFromEvent(keyDown(40, true)), kMenuNone);
    EXPECT_EQ(mapper.menuCommandFromEvent(keyDown(41)), kMenuBack);
    EXPECT_EQ(mapper.menuCommandFromEvent(buttonDown(0)), kMenuOk);
    EXPECT_EQ(mapper.menuCommandFromEvent(buttonDown(1)), kMenuBack);
    EXPECT_EQ(mapper.menuCommandFromEvent(buttonDown(6)), kMenuButton);
    EXPECT_EQ(mapper.menuCommandFromEvent(buttonDown(2)), kMenuNone);
}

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
    InputMapper mapper;
    EXPECT_EQ(mapper.menuCommandFromEvent(keyDown(81)), kMenuDown);
    EXPECT_EQ(mapper.menuCommandFromEvent(keyDown(82)), kMenuUp);
    EXPECT_EQ(mapper.menuCommandFromEvent(keyDown(79, true)), kMenuNone);

    MenuRepeat repeat;
    repeat.pressed(kMenuDown);
    std::vector<int> moved;
    for (int frame = 1; frame < 30; ++frame) {
        if (repeat.next(kMenuDown) == kMenuDown) moved.push_back(frame);
    }
    EXPECT_EQ(moved, (std::vector<int>{18, 23, 28}));
    repeat.pressed(kMenuLeft);
    EXPECT_EQ(repeat.next(kMenuNone), kMenuNone);  // let go before the poll
    EXPECT_EQ(repeat.next(kMenuLeft), kMenuLeft);  // and pressed again later
}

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

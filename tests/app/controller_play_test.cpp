// The game played with controllers: virtual pads made inside the test drive the main loop's own
// code (events, held inputs, the pause menu, settings and steps) with the InputMapper, GameApp and
// PauseFlow of play; only the window and the sound are stood in for.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/play/input_mapper.h"
#include "app/play/pause_flow.h"
#include "app/play/play_loop.h"
#include "app/play/save_file.h"
#include "app/play/sdl_session.h"
#include "app/play/settings.h"
#include "fixture_game_data.h"
#include "support/test_support.h"
#include "ui/menu_art.h"
#include "virtual_pad.h"

namespace {

constexpr auto kA = SDL_CONTROLLER_BUTTON_A;
constexpr auto kB = SDL_CONTROLLER_BUTTON_B;
constexpr auto kX = SDL_CONTROLLER_BUTTON_X;
constexpr auto kY = SDL_CONTROLLER_BUTTON_Y;
constexpr auto kBack = SDL_CONTROLLER_BUTTON_BACK;
constexpr auto kStart = SDL_CONTROLLER_BUTTON_START;
constexpr auto kLeftShoulder = SDL_CONTROLLER_BUTTON_LEFTSHOULDER;
constexpr auto kUp = SDL_CONTROLLER_BUTTON_DPAD_UP;
constexpr auto kDown = SDL_CONTROLLER_BUTTON_DPAD_DOWN;
constexpr auto kLeft = SDL_CONTROLLER_BUTTON_DPAD_LEFT;
constexpr auto kRight = SDL_CONTROLLER_BUTTON_DPAD_RIGHT;

// The window and the sound, which these tests do not have.
class StandInHost : public app::PlayHost {
  public:
    void sawEvent(const SDL_Event&) override {}
    void toggleFullscreen() override {}
    void takeScreenshot() override { ++screenshots; }
    void applySettings(const app::Settings&) override {}
    int screenshots = 0;
};

// The play mode's objects around the fixture world, SDL with its controller subsystem but no
// window, one frame of one step at a time.
struct PadPlay : FixtureGameData {
    PadPlay() {
        art = *ui::loadMenuArt(testing_support::sourceDir() / "data");
        game = makeGame();
        flow = std::make_unique<app::PauseFlow>(*game, art, tmp.path());
        loop = std::make_unique<app::PlayLoop>(input, *game, *flow, host);
        loop->applySettings(flow->settings());
        input.openConnectedControllers();
        EXPECT_TRUE(sdl.ok());
    }

    void frame(int steps = 1) {
        loop->pollEvents();
        loop->runSteps(steps);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Frames until the condition holds, at most `limit`; whether it came.
    bool frameUntil(const std::function<bool()>& done, int limit = 300) {
        for (int i = 0; i < limit && !done(); ++i) frame();
        return done();
    }
    // A press and a release with a frame in between.
    void tap(VirtualPad& pad, SDL_GameControllerButton button) {
        pad.press(button);
        frame();
        pad.release(button);
        frame();
    }
    // From the title: A once the title takes fire, then the fade into play.
    void startWith(VirtualPad& pad) {
        frames(40);
        ASSERT_EQ(game->state(), app::kScreen);
        pad.press(kA);
        frame();
        pad.release(kA);
        ASSERT_TRUE(frameUntil([&] { return game->state() == app::kPlaying; }));
    }
    // Everything let go, and time to land.
    void settle(VirtualPad& pad) {
        for (auto button : {kA, kB, kX, kUp, kDown, kLeft, kRight, kLeftShoulder}) {
            pad.release(button);
        }
        pad.stick(0, 0);
        frames(60);
        game->takeSoundRequests();
    }

    int lastLogged() const { return game->stepLog().empty() ? -1 : game->stepLog().back(); }
    int x() const { return game->simulation().state().x; }
    const app::MenuPage& page() const { return flow->menu().pages().back(); }

    testing_support::TempDir tmp;
    app::SdlSession sdl{SDL_INIT_GAMECONTROLLER};
    ui::MenuArt art;
    std::unique_ptr<app::GameApp> game;
    std::unique_ptr<app::PauseFlow> flow;
    app::InputMapper input;
    StandInHost host;
    std::unique_ptr<app::PlayLoop> loop;
};

bool asksForJump(const std::vector<gfx::SoundRequest>& sounds) {
    return std::any_of(sounds.begin(), sounds.end(),
                       [](const gfx::SoundRequest& s) { return s.kind == gfx::kJumpSound; });
}

TEST(ControllerPlay, PluggedInAtTheTitleStartsWithAWalksAndJumps) {
    PadPlay p;
    p.frames(10);
    testing::internal::CaptureStderr();
    VirtualPad pad;
    ASSERT_EQ(pad.error(), "");
    p.frame();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("[info] controller connected: Test Pad"),
              std::string::npos);
    p.startWith(pad);

    // A is fire: next to the object at the start it picks it up and a speech bubble opens. The
    // JUMP button closes the bubble as fire does. (Play starts with fire disarmed until let go.)
    p.settle(pad);
    pad.press(kA);
    ASSERT_TRUE(p.frameUntil([&] { return p.game->state() == app::kBubbleOpen; }, 20));
    p.settle(pad);
    p.tap(pad, kB);  // a bubble closes once fire is let go again
    EXPECT_TRUE(p.frameUntil([&] { return p.game->state() == app::kPlaying; }, 20));

    struct Case {
        const char* what;
        std::function<void(VirtualPad&)> hold;
        int bits;
        int way;  // the way the player walks: -1 left, 0 not, 1 right
    };
    const Case cases[] = {
        {"d-pad right", [](VirtualPad& pad) { pad.press(kRight); }, 8, 1},
        {"d-pad left", [](VirtualPad& pad) { pad.press(kLeft); }, 4, -1},
        {"d-pad down", [](VirtualPad& pad) { pad.press(kDown); }, 2, 0},
        {"d-pad up", [](VirtualPad& pad) { pad.press(kUp); }, 1, 0},
        {"stick just past the dead zone, right", [](VirtualPad& pad) { pad.stick(16001, 0); }, 8,
         1},
        {"stick just past the dead zone, left", [](VirtualPad& pad) { pad.stick(-16001, 0); }, 4,
         -1},
        {"stick fully up and right", [](VirtualPad& pad) { pad.stick(32767, -32768); }, 9, 1},
        {"stick just past the dead zone, down", [](VirtualPad& pad) { pad.stick(0, 16001); }, 2, 0},
        {"stick at the dead zone's edge, right", [](VirtualPad& pad) { pad.stick(16000, 0); }, 0,
         0},
        {"stick at the dead zone's edge, left and up",
         [](VirtualPad& pad) { pad.stick(-16000, -16000); }, 0, 0},
        {"B", [](VirtualPad& pad) { pad.press(kB); }, 1, 0},
        {"A", [](VirtualPad& pad) { pad.press(kA); }, 16, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        p.settle(pad);
        const int before = p.x();
        c.hold(pad);
        p.frames(20);
        EXPECT_EQ(p.lastLogged(), c.bits);
        EXPECT_EQ((p.x() > before) - (p.x() < before), c.way) << before << " -> " << p.x();
        // Up, whether d-pad, stick or B, is the jump, and the jump asks for its sound.
        EXPECT_EQ(asksForJump(p.game->takeSoundRequests()), (c.bits & 1) != 0);
    }
}

TEST(ControllerPlay, APadAlreadyThereAtTheStartIsOpenedOnce) {
    PadPlay p;
    VirtualPad pad;
    testing::internal::CaptureStderr();
    // As at start-up: the pad is opened before its device-added event is polled.
    p.input.openConnectedControllers();
    p.frames(3);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("controller connected"), log.rfind("controller connected")) << log;
    p.startWith(pad);
    pad.press(kRight);
    p.frames(3);
    EXPECT_EQ(p.lastLogged(), 8);
}

TEST(ControllerPlay, StartOpensTheMenuWhereTheDpadAndStickMove) {
    PadPlay p;
    VirtualPad pad;
    p.startWith(pad);
    p.tap(pad, kStart);
    ASSERT_TRUE(p.flow->menuOpen());
    EXPECT_EQ(p.page(), (app::MenuPage{app::kMainPage, 0}));
    // The game stands still behind the menu, whatever is held.
    const std::size_t logged = p.game->stepLog().size();
    pad.press(kRight);
    p.frames(30);
    pad.release(kRight);
    EXPECT_EQ(p.game->stepLog().size(), logged);

    // Held: one row at once, no more for a while.
    pad.press(kDown);
    p.frames(10);
    EXPECT_EQ(p.page().row, 1);
    pad.release(kDown);
    p.frame();
    // A tap shorter than a frame (or during a stalled one) still moves.
    pad.press(kDown);
    SDL_PumpEvents();
    pad.release(kDown);
    p.frame();
    EXPECT_EQ(p.page().row, 2);
    p.tap(pad, kUp);
    EXPECT_EQ(p.page().row, 1);
    pad.stick(0, 20000);
    p.frame();
    pad.stick(0, 0);
    p.frame();
    EXPECT_EQ(p.page().row, 2);

    // B on the main page resumes; B still held then does not jump.
    pad.press(kB);
    p.frame();
    EXPECT_FALSE(p.flow->menuOpen());
    p.frames(10);
    const app::StepLog& log = p.game->stepLog();
    ASSERT_EQ(log.size(), logged + 11);
    EXPECT_TRUE(std::all_of(log.begin() + static_cast<std::ptrdiff_t>(logged), log.end(),
                            [](sim::InputStep step) { return step == 0; }));
    pad.release(kB);
    p.frame();
    // Start opens and closes it.
    p.tap(pad, kStart);
    EXPECT_TRUE(p.flow->menuOpen());
    p.tap(pad, kStart);
    EXPECT_FALSE(p.flow->menuOpen());
}

TEST(ControllerPlay, BackQuickSavesTheStepsPlayedWithThePad) {
    PadPlay p;
    VirtualPad pad;
    p.startWith(pad);
    pad.press(kRight);
    p.frames(40);
    pad.press(kB);
    p.frames(5);
    pad.release(kB);
    pad.release(kRight);
    pad.stick(-30000, 0);
    p.frames(20);
    pad.stick(0, 0);
    p.frame();
    // The save is taken with the frame's events, before its steps.
    pad.press(kBack);
    p.loop->pollEvents();
    EXPECT_EQ(p.game->messageLines(), std::vector<std::string>{"GAME SAVED"});
    const sim::GameState saved = p.game->simulation().state();
    const auto save = app::readSaveFile(p.tmp / "quicksave.json");
    ASSERT_TRUE(save);
    EXPECT_EQ(save->keys, p.game->stepLog());
    const auto count = [&](int bits) {
        return std::count(save->keys.begin(), save->keys.end(), bits);
    };
    EXPECT_EQ(count(8), 40);
    EXPECT_EQ(count(9), 5);
    EXPECT_EQ(count(4), 20);
    // The save loads back to where it was taken.
    p.loop->runSteps(1);
    pad.release(kBack);
    p.frames(30);
    EXPECT_TRUE(p.game->loadSave(p.tmp / "quicksave.json").loaded);
    EXPECT_EQ(p.game->simulation().state(), saved);
}

TEST(ControllerPlay, TheControllerPageRemapsButtonsAndTheSettingsFileKeepsThem) {
    PadPlay p;
    VirtualPad pad;
    p.startWith(pad);
    p.tap(pad, kStart);
    for (int i = 0; i < 3; ++i) p.tap(pad, kDown);
    p.tap(pad, kA);  // SETTINGS
    ASSERT_EQ(p.page().kind, app::kSettingsPage);
    for (int i = 0; i < 8 && p.page().row != app::kControllerMappingRow; ++i) p.tap(pad, kDown);
    p.tap(pad, kA);
    ASSERT_EQ(p.page(), (app::MenuPage{app::kControllerPage, 1}));  // JUMP

    // JUMP to X, which nothing held.
    p.tap(pad, kA);
    ASSERT_EQ(p.flow->captureState(), app::kCaptureButton);
    p.tap(pad, kX);
    EXPECT_EQ(p.flow->captureState(), app::kCaptureNone);
    EXPECT_EQ(p.flow->settings().buttons[app::kJump], kX);
    EXPECT_EQ(p.input.buttons()[app::kJump], kX);

    // ACTION to X, which JUMP holds: JUMP gets ACTION's A.
    p.tap(pad, kDown);
    ASSERT_EQ(p.page().row, 2);
    p.tap(pad, kA);
    p.tap(pad, kX);
    app::ButtonBindings expected = app::defaultButtonBindings();
    expected[app::kJump] = kA;
    expected[app::kActionButton] = kX;
    EXPECT_EQ(p.flow->settings().buttons, expected);

    // Refused while capturing: the d-pad, the left shoulder (the rewind) and Start (which cancels).
    // None of them binds, moves the selection or leaves the page.
    for (auto button : {kDown, kUp, kRight, kLeftShoulder, kStart}) {
        SCOPED_TRACE(static_cast<int>(button));
        p.tap(pad, kA);
        ASSERT_EQ(p.flow->captureState(), app::kCaptureButton);
        p.tap(pad, button);
        EXPECT_EQ(p.flow->captureState(), app::kCaptureNone);
        EXPECT_EQ(p.page(), (app::MenuPage{app::kControllerPage, 2}));
        EXPECT_EQ(p.flow->settings().buttons, expected);
    }

    // SCREENSHOT, which has no button at first, to Y.
    for (int i = 0; i < 3; ++i) p.tap(pad, kDown);
    ASSERT_EQ(p.page().row, 5);
    p.tap(pad, kA);
    p.tap(pad, kY);
    expected[app::kScreenshotAction] = kY;
    EXPECT_EQ(p.flow->settings().buttons, expected);

    // Kept in the file, in SDL's button names.
    const std::string text = testing_support::readTextFile(p.tmp / "settings.json");
    EXPECT_NE(text.find("\"jump\": \"a\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"action\": \"x\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"screenshot\": \"y\""), std::string::npos) << text;
    EXPECT_EQ(app::loadSettings(p.tmp / "settings.json").buttons, expected);

    // And played with: Y takes a screenshot, B does nothing now, A jumps, X is fire (last: it may
    // open a bubble).
    p.tap(pad, kStart);
    ASSERT_FALSE(p.flow->menuOpen());
    p.tap(pad, kY);
    EXPECT_EQ(p.host.screenshots, 1);
    struct Case {
        SDL_GameControllerButton button;
        int bits;
    };
    for (const Case& c : {Case{kB, 0}, Case{kA, 1}, Case{kX, 16}}) {
        p.settle(pad);
        pad.press(c.button);
        p.frames(3);
        EXPECT_EQ(p.lastLogged(), c.bits) << static_cast<int>(c.button);
    }
}

TEST(ControllerPlay, PullingThePadOutReleasesWhatItHeldAndPluggingInAgainWorks) {
    PadPlay p;
    auto pad = std::make_unique<VirtualPad>();
    p.startWith(*pad);

    struct Case {
        const char* what;
        std::function<void(VirtualPad&)> hold;
        int bits;
    };
    const Case cases[] = {
        {"d-pad right", [](VirtualPad& pad) { pad.press(kRight); }, 8},
        {"stick left", [](VirtualPad& pad) { pad.stick(-32768, 0); }, 4},
        {"B", [](VirtualPad& pad) { pad.press(kB); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        p.settle(*pad);
        c.hold(*pad);
        p.frames(10);
        ASSERT_EQ(p.lastLogged(), c.bits);
        pad->unplug();
        p.frames(60);
        const int x = p.x();
        p.frames(20);
        EXPECT_EQ(p.lastLogged(), 0);
        EXPECT_EQ(p.x(), x);
        pad = std::make_unique<VirtualPad>();
        p.frame();
    }

    // Pulled out in the menu with the d-pad held: the selection does not run on.
    p.tap(*pad, kStart);
    ASSERT_TRUE(p.flow->menuOpen());
    pad->press(kDown);
    p.frame();
    ASSERT_EQ(p.page().row, 1);
    pad->unplug();
    p.frames(40);
    EXPECT_EQ(p.page().row, 1);

    // A pad plugged in while the menu is open, and another pulled out in the same frame.
    auto second = std::make_unique<VirtualPad>("Second Pad");
    auto third = std::make_unique<VirtualPad>("Third Pad");
    p.frame();
    pad = std::make_unique<VirtualPad>("Fourth Pad");
    second->unplug();
    p.frame();
    p.tap(*pad, kStart);
    ASSERT_FALSE(p.flow->menuOpen());
    for (VirtualPad* steering : {third.get(), pad.get()}) {
        p.settle(*steering);
        steering->press(kLeft);
        p.frames(5);
        EXPECT_EQ(p.lastLogged(), 4);
        steering->release(kLeft);
    }
}

TEST(ControllerPlay, TwoPadsAtOnceBothSteer) {
    PadPlay p;
    VirtualPad one("Pad One");
    VirtualPad two("Pad Two");
    p.startWith(two);
    struct Case {
        const char* what;
        std::function<void()> hold;
        int bits;
    };
    const Case cases[] = {
        {"one right", [&] { one.press(kRight); }, 8},
        {"two left", [&] { two.stick(-20000, 0); }, 4},
        {"one right, two jumps",
         [&] {
             one.press(kRight);
             two.press(kB);
         },
         9},
        {"one left, two right",
         [&] {
             one.press(kLeft);
             two.press(kRight);
         },
         12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        p.settle(one);
        p.settle(two);
        c.hold();
        p.frames(5);
        EXPECT_EQ(p.lastLogged(), c.bits);
    }
    // Either opens the menu; the other moves in it.
    p.settle(one);
    p.settle(two);
    p.tap(one, kStart);
    p.tap(two, kDown);
    EXPECT_EQ(p.page(), (app::MenuPage{app::kMainPage, 1}));
}

TEST(ControllerPlay, TheLeftShoulderRewindsWhileHeld) {
    PadPlay p;
    VirtualPad pad;
    p.startWith(pad);
    // The state after each step of a walk with a few jumps.
    std::map<std::size_t, sim::GameState> after;
    pad.press(kRight);
    for (int i = 0; i < 150; ++i) {
        if (i % 30 == 0) pad.press(kB);
        if (i % 30 == 5) pad.release(kB);
        p.frame();
        after[p.game->stepLog().size()] = p.game->simulation().state();
    }
    pad.release(kRight);
    p.frame();
    const std::size_t played = p.game->stepLog().size();

    pad.press(kLeftShoulder);
    p.frames(10);
    EXPECT_TRUE(p.game->rewinding());
    ASSERT_EQ(p.game->stepLog().size(), played - 20);  // twice the rate of play
    EXPECT_EQ(p.game->simulation().state(), after[played - 20]);
    p.frames(10);
    ASSERT_EQ(p.game->stepLog().size(), played - 40);
    EXPECT_EQ(p.game->simulation().state(), after[played - 40]);
    pad.release(kLeftShoulder);
    p.frames(5);
    EXPECT_FALSE(p.game->rewinding());
    EXPECT_EQ(p.game->stepLog().size(), played - 40 + 5);

    // Not behind the menu.
    p.tap(pad, kStart);
    ASSERT_TRUE(p.flow->menuOpen());
    pad.press(kLeftShoulder);
    p.frames(10);
    EXPECT_EQ(p.game->stepLog().size(), played - 40 + 5);
}

}  // namespace

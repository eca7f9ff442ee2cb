// The pause flow against a real game: opening rules, saves and loads through the menu, settings
// written at once, cheats, the quick-load confirmation and the drawn menu.
#include "app/play/pause_flow.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>

#include "app/play/save_file.h"
#include "fixture_game_data.h"
#include "gfx/core/palette.h"
#include "gfx/core/tile_set.h"
#include "support/test_support.h"

namespace {

using app::MenuCommand;
using testing_support::TempDir;

constexpr MenuCommand U = app::kMenuUp, D = app::kMenuDown, R = app::kMenuRight, K = app::kMenuOk,
                      B = app::kMenuBack;

struct Fixture : FixtureGameData {
    Fixture() {
        art = *ui::loadMenuArt(testing_support::sourceDir() / "data");
        game = makeGame();
        flow = std::make_unique<app::PauseFlow>(*game, art, tmp.path());
    }

    void play(int steps) {
        game->newGame();
        for (int i = 0; i < steps; ++i) game->step(i % 40 < 25 ? 8 : 0, false);
        ASSERT_EQ(game->state(), app::kPlaying);
    }

    void pause() { flow->handleHotkey(app::kPause, game->render()); }
    void go(std::initializer_list<MenuCommand> commands) {
        for (MenuCommand c : commands) flow->navigate(c);
    }

    TempDir tmp;
    ui::MenuArt art;
    std::unique_ptr<app::GameApp> game;
    std::unique_ptr<app::PauseFlow> flow;
};

TEST(PauseFlow, PauseOnlyWhilePlaying) {
    Fixture f;
    EXPECT_EQ(f.game->quickSavePath(), f.tmp / "quicksave.json");
    f.pause();  // the title screen
    EXPECT_FALSE(f.flow->menuOpen());
    f.play(50);
    f.pause();
    ASSERT_TRUE(f.flow->menuOpen());
    EXPECT_EQ(f.flow->menu().thumbnail().width, 24);
    // Resume with OK: the held OK key must not act in the game.
    f.go({K});
    EXPECT_FALSE(f.flow->menuOpen());
    EXPECT_TRUE(f.game->loadLatched());
}

TEST(PauseFlow, SaveToASlotThenLoadItBack) {
    Fixture f;
    f.play(120);
    const sim::GameState saved = f.game->simulation().state();
    testing::internal::CaptureStderr();
    f.pause();
    f.go({D, K, D, K});  // slot 2
    ASSERT_EQ(f.flow->menu().pages().back().kind, app::kMessagePage);
    EXPECT_TRUE(std::filesystem::exists(f.tmp / "saves/slot_2.json"));
    EXPECT_TRUE(std::filesystem::exists(f.tmp / "saves/slot_2.png"));
    f.go({K});  // the message goes, the save page lists the slot now
    EXPECT_TRUE(f.flow->menu().slots()[2].valid);
    EXPECT_TRUE(f.flow->menu().slots()[2].thumbnail);
    f.go({B, B});
    EXPECT_FALSE(f.flow->menuOpen());
    for (int i = 0; i < 100; ++i) f.game->step(4, false);
    ASSERT_NE(f.game->simulation().state(), saved);
    f.pause();
    f.go({D, D, K});
    EXPECT_EQ(f.flow->menu().pages().back(), (app::MenuPage{app::kLoadPage, 2}));
    f.go({K});
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(f.flow->menuOpen());
    EXPECT_EQ(f.game->simulation().state(), saved);
}

TEST(PauseFlow, SettingsAreWrittenAtOnceAndReported) {
    Fixture f;
    f.play(10);
    f.pause();
    f.go({D, D, D, K, D, D});
    EXPECT_FALSE(f.flow->takeSettingsChanged());
    f.go({app::kMenuLeft});
    EXPECT_TRUE(f.flow->takeSettingsChanged());
    EXPECT_FALSE(f.flow->takeSettingsChanged());
    EXPECT_EQ(f.flow->settings().musicVolume, 9);
    EXPECT_EQ(app::loadSettings(f.tmp / "settings.json").musicVolume, 9);
    // The fullscreen hotkey stores without a report.
    f.flow->storeFullscreen(false);
    EXPECT_FALSE(f.flow->takeSettingsChanged());
    EXPECT_FALSE(app::loadSettings(f.tmp / "settings.json").fullscreen);
    // A new flow reads the stored settings.
    app::PauseFlow again(*f.game, f.art, f.tmp.path());
    EXPECT_EQ(again.settings().musicVolume, 9);
}

// What writes cut short by a kill left in the per-user folder goes when the game starts, even for a
// slot that is never saved again; a write of another running copy and other files stay.
TEST(PauseFlow, StartingSweepsWhatKilledWritesLeft) {
    Fixture f;
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    const std::string dead = "." + std::to_string(child) + ".tmp";
    const std::string alive = "." + std::to_string(getppid()) + ".tmp";
    const std::string litter[] = {"quicksave.json" + dead, "quicksave.png" + dead,
                                  "settings.json" + dead, "saves/slot_3.json" + dead,
                                  "saves/slot_8.png" + dead};
    const std::string kept[] = {"quicksave.json" + alive, "saves/slot_9.json" + dead,
                                "saves/notes.txt" + dead, "screenshots/a.png" + dead};
    for (const std::string& name : litter) testing_support::writeText(f.tmp / name, "x");
    for (const std::string& name : kept) testing_support::writeText(f.tmp / name, "x");
    app::PauseFlow again(*f.game, f.art, f.tmp.path());
    for (const std::string& name : litter) EXPECT_FALSE(std::filesystem::exists(f.tmp / name));
    for (const std::string& name : kept) EXPECT_TRUE(std::filesystem::exists(f.tmp / name));
}

TEST(PauseFlow, CheatsReachTheGame) {
    Fixture f;
    f.play(10);
    f.pause();
    f.go({U, U, K, R});
    EXPECT_EQ(f.game->cheatBits(), app::kCheatInfiniteLives);
}

TEST(PauseFlow, QuickLoadWithoutAndWithAQuickSave) {
    Fixture f;
    f.play(60);
    f.flow->handleHotkey(app::kQuickLoad, f.game->render());
    EXPECT_FALSE(f.flow->menuOpen());
    EXPECT_EQ(f.game->messageLines(), std::vector<std::string>{"NO QUICK SAVE YET"});
    // The line stays for 140 steps (seven seconds), then goes.
    for (int i = 0; i < 139; ++i) f.game->step(0, false);
    EXPECT_EQ(f.game->messageLines(), std::vector<std::string>{"NO QUICK SAVE YET"});
    f.game->step(0, false);
    EXPECT_TRUE(f.game->messageLines().empty());
    testing::internal::CaptureStderr();
    f.flow->handleHotkey(app::kQuickSave, f.game->render());
    const sim::GameState saved = f.game->simulation().state();
    for (int i = 0; i < 80; ++i) f.game->step(4, false);
    f.flow->handleHotkey(app::kQuickLoad, f.game->render());
    ASSERT_TRUE(f.flow->menuOpen());
    f.go({R, K});
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(f.flow->menuOpen());
    EXPECT_EQ(f.game->simulation().state(), saved);
}

// Steps until the title stands armed: faded in, fire released for 15 steps.
void waitOnTheTitle(app::GameApp& game) {
    for (int i = 0; i < 200 && !(game.state() == app::kScreen && game.titleShown()); ++i) {
        game.step(0, false);
    }
    for (int i = 0; i < 40; ++i) game.step(0, false);
    ASSERT_TRUE(game.titleWaiting());
}

// With a quick save the title says so in place of its credits, and F8 loads it at once; Escape
// still quits.
TEST(PauseFlow, TheTitleOffersTheQuickSave) {
    Fixture f;
    EXPECT_FALSE(f.game->titleOffersQuickSave());
    const gfx::RgbaPicture credits = f.game->render();
    f.flow->handleHotkey(app::kQuickLoad, credits);
    EXPECT_EQ(f.game->messageLines(), std::vector<std::string>{"NO QUICK SAVE YET"});
    EXPECT_TRUE(f.game->titleWaiting());

    f.play(60);
    testing::internal::CaptureStderr();
    f.flow->handleHotkey(app::kQuickSave, f.game->render());
    const sim::GameState saved = f.game->simulation().state();
    f.game->returnToTitle();
    waitOnTheTitle(*f.game);
    EXPECT_TRUE(f.game->titleOffersQuickSave());
    const gfx::RgbaPicture offer = f.game->render();
    EXPECT_NE(offer.pixels, credits.pixels);
    EXPECT_FALSE(f.game->step(0, true));  // Escape quits as before

    f.flow->handleHotkey(app::kQuickLoad, offer);
    EXPECT_FALSE(f.flow->menuOpen());
    EXPECT_EQ(f.game->state(), app::kPlaying);
    EXPECT_EQ(f.game->simulation().state(), saved);
    EXPECT_EQ(f.game->messageLines(), std::vector<std::string>{"GAME LOADED"});

    // A quick save that does not read: the title stays, and says why.
    testing_support::writeText(f.tmp / "quicksave.json", "not a save");
    f.game->returnToTitle();
    waitOnTheTitle(*f.game);
    f.flow->handleHotkey(app::kQuickLoad, f.game->render());
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(f.game->titleWaiting());
    EXPECT_EQ(f.game->messageLines(),
              (std::vector<std::string>{"LOAD FAILED", "THE FILE CANNOT BE READ"}));
}

TEST(PauseFlow, ReturnToTitle) {
    Fixture f;
    f.play(10);
    f.pause();
    f.go({U, K, R, K});
    EXPECT_FALSE(f.flow->menuOpen());
    for (int i = 0; i < 200 && f.game->state() != app::kScreen; ++i) f.game->step(0, false);
    EXPECT_EQ(f.game->state(), app::kScreen);
    EXPECT_TRUE(f.game->titleShown());
}

TEST(PauseFlow, TheMenuIsDrawnOverTheDimmedGame) {
    Fixture f;
    f.play(10);
    const gfx::RgbaPicture game = f.game->render();
    f.pause();
    gfx::RgbaPicture picture = game;
    f.flow->drawMenu(picture);
    ASSERT_EQ(picture.width, 348);
    // A corner of the play area away from the panel is dimmed, the panel's centre is not the game.
    const auto at = [](const gfx::RgbaPicture& p, int x, int y) { return p.pixels[y * 348 + x]; };
    EXPECT_EQ(at(picture, 15, 67), ((at(game, 15, 67) >> 1) & 0x7F7F7Fu) | 0xFF000000u);
    EXPECT_EQ(at(picture, 0, 0), at(game, 0, 0));
}

}  // namespace

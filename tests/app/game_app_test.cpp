#include "app/play/game_app.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "fixture_game_data.h"
#include "gfx/core/palette.h"
#include "gfx/core/tile_set.h"
#include "gfx/text.h"
#include "sim/objects.h"
#include "support/test_support.h"

namespace {

using app::GameApp;
using app::MusicRequest;

// The shipped pictures with a two-room fixture world that has no characters.
struct Fixture : FixtureGameData {
    explicit Fixture(const char* worldFile = "sim/two_rooms_doors.json")
        : FixtureGameData(worldFile) {
        game = makeGame();
    }
    explicit Fixture(const std::function<void(world::World&)>& adjust)
        : FixtureGameData("sim/two_rooms_doors.json", adjust) {
        game = makeGame();
    }

    // Runs n steps with the same input; false when any of them asked to quit.
    bool run(int n, std::uint8_t input = 0, bool escape = false) {
        bool running = true;
        for (int i = 0; i < n; ++i) running = game->step(input, escape) && running;
        return running;
    }

    std::unique_ptr<GameApp> game;
};

constexpr std::uint8_t kFire = 16;

TEST(GameApp, TitleQueuesJingleExtraTickAndTitleTune) {
    Fixture f;
    const std::vector<app::MusicRequest> title = {{0, 2, true}, {1, 0, true}, {0, 6, false}};
    EXPECT_EQ(f.game->takeMusicRequests(), title);
    // The title tune replaced the jingle as the last one asked for, so the jingle comes again.
    f.game->showScreen("title", "title", true, 6);
    EXPECT_EQ(f.game->takeMusicRequests(), title);
    // A tune already playing is not asked for twice; a full screen always asks for its own.
    f.game->queueTune(6);
    EXPECT_TRUE(f.game->takeMusicRequests().empty());
    f.game->showScreen("end", "ending", false, 6);
    EXPECT_EQ(f.game->takeMusicRequests(), (std::vector<app::MusicRequest>{{0, 6, false}}));
}

TEST(GameApp, FireHeldWhileTheTitleComesUpDoesNothingUntilReleased) {
    Fixture f;
    f.run(100, kFire);
    EXPECT_EQ(f.game->state(), app::kScreen);
    // Released, then 15 more steps before a press counts.
    f.run(15);
    f.run(1, kFire);
    EXPECT_EQ(f.game->state(), app::kScreen);
    f.run(20);
    f.run(1, kFire);
    EXPECT_EQ(f.game->state(), app::kFadeOut);
    f.run(20);
    EXPECT_EQ(f.game->state(), app::kPlaying);
    EXPECT_FALSE(f.game->fullScreen());
}

TEST(GameApp, EscapeOnTheArmedTitleQuitsButFireWithItStarts) {
    Fixture f;
    f.run(40);
    EXPECT_FALSE(f.game->step(0, true));

    Fixture g;
    g.run(40);
    EXPECT_TRUE(g.game->step(kFire, true));
    EXPECT_EQ(g.game->state(), app::kFadeOut);
}

TEST(GameApp, GameOverScreenReturnsToTheTitle) {
    Fixture f;
    f.game->newGame();
    f.game->takeMusicRequests();
    f.game->simulation().state().end_state = 1;
    f.run(1);
    EXPECT_EQ(f.game->state(), app::kScreen);
    EXPECT_FALSE(f.game->titleShown());
    EXPECT_EQ(f.game->takeMusicRequests(), (std::vector<app::MusicRequest>{{0, 8, false}}));
    // Escape once the screen is armed goes back to the title instead of quitting.
    f.run(40);
    EXPECT_TRUE(f.game->step(0, true));
    EXPECT_EQ(f.game->state(), app::kFadeOut);
    f.run(20);
    EXPECT_EQ(f.game->state(), app::kScreen);
    EXPECT_TRUE(f.game->titleShown());
}

TEST(GameApp, CheatsHoldEnergyAndMarkEveryLoggedStep) {
    Fixture f;
    f.game->newGame();
    f.game->setCheatBits(app::kCheatInfiniteEnergy | app::kCheatInfiniteLives);
    f.game->simulation().state().lives = 0;
    for (int i = 0; i < 50; ++i) {
        f.game->step(i % 2 == 0 ? 8 : 0, false);
        EXPECT_EQ(f.game->simulation().state().energy, f.data.world.rules.energyFull);
        EXPECT_GE(f.game->simulation().state().lives, f.data.world.rules.newGame.lives);
    }
    ASSERT_EQ(f.game->stepLog().size(), 50u);
    for (std::size_t i = 0; i < f.game->stepLog().size(); ++i) {
        EXPECT_EQ(f.game->stepLog()[i], (i % 2 == 0 ? 8 : 0) | 96) << i;
    }
}

TEST(GameApp, NewGameEmptiesTheLogAndDisarmsFire) {
    Fixture f;
    f.game->newGame();
    f.run(10, 4);
    EXPECT_EQ(f.game->stepLog().size(), 10u);
    f.game->newGame();
    EXPECT_TRUE(f.game->stepLog().empty());
    EXPECT_EQ(f.game->simulation().state().input[1], 239);
    EXPECT_EQ(f.game->state(), app::kPlaying);
}

TEST(GameApp, BubbleWaitsForFireThenTheTeleportFadesOverASnapshot) {
    Fixture f("app/bubble_teleport.json");
    f.game->newGame();
    f.run(1);
    ASSERT_EQ(f.game->state(), app::kBubbleOpen);
    // Held fire, then a press too early: the bubble stays.
    f.run(3, kFire);
    f.run(2);
    f.run(1, kFire);
    EXPECT_EQ(f.game->state(), app::kBubbleOpen);
    // A press once armed, then a release that lasts until the sixth step after it, closes it.
    f.run(8);
    f.run(2, kFire);
    f.run(6);
    EXPECT_EQ(f.game->state(), app::kBubbleOpen);
    f.run(1);
    EXPECT_NE(f.game->state(), app::kBubbleOpen);
    // The script goes on with the teleport: the old room fades out, then play resumes there.
    bool faded = false;
    for (int i = 0; i < 40 && f.game->state() != app::kPlaying; ++i) {
        faded = faded || f.game->state() == app::kSnapshotFade;
        f.run(1);
    }
    EXPECT_TRUE(faded);
    EXPECT_EQ(f.game->state(), app::kPlaying);
    EXPECT_EQ(f.game->simulation().state().room, 1);
}

TEST(GameApp, RendersTheStripPicture) {
    Fixture f;
    f.run(30);
    const gfx::RgbaPicture picture = f.game->render();
    EXPECT_EQ(picture.width, 348);
    EXPECT_EQ(picture.height, 240);
}

// Where the three digits drawn as `digits` stand in the frame, as a text row and column, or
// {-1, -1}: any cell-aligned place counts, so the test holds the digits, not the layout.
std::pair<int, int> findDigits(const gfx::IndexedFrame& frame, const gfx::Sheet& font,
                               const std::string& digits) {
    gfx::IndexedFrame pattern;
    gfx::drawText(pattern, font, 0, 0, digits, gfx::TextStyle::kPanel);
    for (int row = 0; row < gfx::kFrameHeight / 8; ++row) {
        for (int col = 0; col + 3 <= gfx::kFrameWidth / 8; ++col) {
            bool same = true;
            for (int y = 0; y < 8 && same; ++y)
                for (int x = 0; x < 24 && same; ++x)
                    same = frame.at(col * 8 + x, row * 8 + y) == pattern.at(x, y);
            if (same) return {row, col};
        }
    }
    return {-1, -1};
}

// The end screens are fixed pictures of the world; the game adds the final score, in the panel's
// numbers (half the score, zeros as the letter O), on a row the world's texts leave free.
TEST(GameApp, EndScreensShowTheFinalScoreAsThePanelDoes) {
    struct Case {
        std::int32_t endState;
        std::uint8_t score;
        const char* digits;
        const char* texts;
    };
    const Case cases[] = {
        {1, 9, "004", "game_over"},
        {2, 105, "052", "ending"},
        {2, 255, "127", "ending"},
        {2, 0, "000", "ending"},
    };
    const auto shipped = [](world::World& w) {
        w = *world::loadWorld(testing_support::sourceDir() / "data/world/world.json");
    };
    Fixture f(shipped);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.digits);
        f.game->newGame();
        f.game->simulation().state().score = c.score;
        f.game->simulation().state().end_state = c.endState;
        f.run(1);
        ASSERT_EQ(f.game->state(), app::kScreen);
        EXPECT_EQ(app::endScoreLine(c.score), std::string("YOUR SCORE: ") + c.digits);

        const auto [row, col] = findDigits(f.game->frame(), f.graphics->font, c.digits);
        EXPECT_EQ(row, app::kEndScoreRow);
        EXPECT_GE(col, 0);
        // A row of its own: no text of the screen on it or next to it.
        for (const world::TextItem& item : f.data.world.screenTexts.at(c.texts)) {
            if (item.kind == world::TextItem::Kind::position) {
                EXPECT_GT(std::abs(item.row - app::kEndScoreRow), 1) << item.row;
            }
        }
    }
}

}  // namespace

// Losing a life empties the panel's energy bar and fills it again, one sound a level reached: the
// empty bar stands at level 1, so the rising run is energy_02 .. energy_20, as at a game's start.
TEST(GameApp, LosingALifePlaysTheRisingEnergyRun) {
    Fixture f;
    const auto energyLevels = [&f] {
        std::vector<int> levels;
        for (const gfx::SoundRequest& r : f.game->takeSoundRequests()) {
            if (r.kind == gfx::kEnergySound) levels.push_back(r.level);
        }
        return levels;
    };
    std::vector<int> rising;
    for (int level = 2; level <= 20; ++level) rising.push_back(level);

    f.game->newGame();
    f.run(200);
    EXPECT_EQ(energyLevels(), rising) << "the run at the start of a game";
    const int lives = f.game->simulation().state().lives;
    f.game->simulation().state().energy = 0;
    f.game->step(0, false);
    const std::vector<int> falling = energyLevels();
    EXPECT_TRUE(falling.empty() || falling.back() >= 1) << testing::PrintToString(falling);
    int steps = 0;
    while (f.game->simulation().state().lives == lives && steps < 1000) {
        f.game->step(0, false);
        ++steps;
    }
    ASSERT_EQ(f.game->simulation().state().lives, lives - 1) << "no life lost";
    f.run(200);
    // The bar fell with the energy, silently, and rose again from empty after the death.
    EXPECT_EQ(energyLevels(), rising) << "the run after the death";
}

// A put-down usually lands under Wobbert, hidden: the strip names it under the play window for a
// while.
TEST(GameApp, PuttingSomethingDownIsNamedUnderThePlayWindow) {
    FixtureGameData data("sim/two_rooms_doors.json", [](world::World& w) {
        w.objectNames = {"RED KEY"};
        w.objects[0].name = 0;
    });
    std::unique_ptr<GameApp> game = data.makeGame();
    game->newGame();
    for (int i = 0; i < 100; ++i) game->step(0, false);
    // The strip's dark band under the window, where the notice goes.
    const auto bandLit = [&game] {
        const gfx::RgbaPicture picture = game->render();
        int lit = 0;
        for (int y = 229; y < 237; ++y) {
            for (int x = 14; x < 334; ++x) {
                const std::uint32_t p = picture.pixels[static_cast<std::size_t>(y) * 348 + x];
                if ((p & 0xFFFFFFu) !=
                    (picture.pixels[static_cast<std::size_t>(y) * 348 + 14] & 0xFFFFFFu)) {
                    ++lit;
                }
            }
        }
        return lit;
    };
    const int before = bandLit();

    sim::GameState& state = game->simulation().state();
    state.objects[0].room = sim::kHeld;
    state.inventory = {-1, -1, 0};
    game->step(kFire, false);
    for (int i = 0; i < 3 && state.objects[0].room == sim::kHeld; ++i) {
        game->step(0, false);
        game->step(kFire, false);
    }
    ASSERT_EQ(state.objects[0].room, state.room) << "the fixture's floor refused the drop";
    game->step(0, false);
    EXPECT_GT(bandLit(), before + 100) << "no notice under the window";
    for (int i = 0; i < 220; ++i) game->step(0, false);
    EXPECT_EQ(bandLit(), before) << "the notice stayed";
}

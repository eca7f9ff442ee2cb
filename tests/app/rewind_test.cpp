// Rewind and instant replay: a rewound game is the game that never played the steps taken back,
// a save after a rewind loads to the same state, the snapshots stay within their memory bound
// however long the game, and the instant replay shows the end again and comes back to it.
#include <gtest/gtest.h>

#include <memory>

#include "app/play/game_app.h"
#include "app/play/rewind_buffer.h"
#include "app/play/save_slots.h"
#include "fixture_game_data.h"
#include "gfx/core/palette.h"
#include "gfx/core/tile_set.h"
#include "support/test_support.h"

namespace {

using app::GameApp;

// The shipped pictures with a fixture world of two rooms and their doors.
struct Fixture : FixtureGameData {
    std::unique_ptr<GameApp> makeGame(bool rewind = true) const {
        auto game = FixtureGameData::makeGame();
        game->setRewindEnabled(rewind);
        game->newGame();
        return game;
    }

    testing_support::TempDir tmp;
};

// Step i of a walk right and left with jumps, through both rooms' doors.
std::uint8_t inputAt(std::size_t i) {
    const std::size_t phase = i % 900;
    const std::uint8_t way = phase < 450 ? sim::kInputRight : sim::kInputLeft;
    return static_cast<std::uint8_t>(way | (i % 40 >= 30 ? sim::kInputUp : 0));
}

// Plays steps [from, to) of the walk.
void play(GameApp& game, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) game.step(inputAt(i), false);
}

TEST(Rewind, RewoundAndPlayedAgainIsTheGameThatNeverRewound) {
    const Fixture f;
    constexpr std::size_t kPlayed = 5000;
    const auto never = f.makeGame();
    play(*never, 0, kPlayed);
    ASSERT_EQ(never->state(), app::kPlaying);
    ASSERT_EQ(never->stepLog().size(), kPlayed);

    // Back to a snapshot, just past one, just before one, and the whole minute.
    for (const std::size_t back :
         {std::size_t{1}, std::size_t{2}, app::kRewindInterval - 1, app::kRewindInterval,
          std::size_t{777}, app::kRewindWindowSteps}) {
        const auto game = f.makeGame();
        play(*game, 0, kPlayed);
        ASSERT_EQ(game->rewind(back), back) << back;
        EXPECT_EQ(game->stepLog().size(), kPlayed - back);
        EXPECT_EQ(game->state(), app::kPlaying);

        // Exactly where a game that stopped there stands.
        const auto stopped = f.makeGame(false);
        play(*stopped, 0, kPlayed - back);
        EXPECT_TRUE(game->simulation().state() == stopped->simulation().state()) << back;
        EXPECT_TRUE(game->frame().pixels == stopped->frame().pixels) << back;

        play(*game, kPlayed - back, kPlayed);
        EXPECT_TRUE(game->simulation().state() == never->simulation().state()) << back;
        EXPECT_EQ(game->stepLog(), never->stepLog()) << back;
        EXPECT_TRUE(game->frame().pixels == never->frame().pixels) << back;
        EXPECT_TRUE(game->render().pixels == never->render().pixels) << back;
    }
}

TEST(Rewind, RewindsInShortPullsAsTheKeyIsHeld) {
    const Fixture f;
    const auto game = f.makeGame();
    play(*game, 0, 3000);
    // Two steps a pull, as the play mode pulls it, down through several snapshots.
    for (int pull = 0; pull < 200; ++pull) ASSERT_EQ(game->rewind(2), 2u);
    EXPECT_TRUE(game->rewinding());
    EXPECT_EQ(game->messageLines(), std::vector<std::string>{"REWIND"});
    game->endRewind();
    EXPECT_FALSE(game->rewinding());
    const auto stopped = f.makeGame(false);
    play(*stopped, 0, 2600);
    EXPECT_TRUE(game->simulation().state() == stopped->simulation().state());
    play(*game, 2600, 3100);
    play(*stopped, 2600, 3100);
    EXPECT_TRUE(game->simulation().state() == stopped->simulation().state());
    EXPECT_TRUE(game->frame().pixels == stopped->frame().pixels);
}

TEST(Rewind, ReachesBackOneMinuteAndNoFurther) {
    const Fixture f;
    const auto game = f.makeGame();
    play(*game, 0, 6000);
    const std::size_t back = game->rewind(100000);
    EXPECT_GE(back, app::kRewindWindowSteps);
    EXPECT_LT(back, app::kRewindWindowSteps + 2 * app::kRewindInterval);
    EXPECT_EQ(game->stepLog().size(), 6000 - back);
    EXPECT_FALSE(game->canRewind());
    EXPECT_EQ(game->rewind(10), 0u);
    // Held on there, the player is told why nothing moves; the next step played takes it away.
    const std::vector<std::string> atStart{"REWIND", "START OF THE RECORD REACHED"};
    EXPECT_EQ(game->messageLines(), atStart);
    game->endRewind();
    play(*game, 0, 1);
    EXPECT_TRUE(game->messageLines().empty());

    // A young game goes back to its start, which is a new game's state.
    const auto young = f.makeGame();
    play(*young, 0, 300);
    EXPECT_EQ(young->rewind(1000), 300u);
    const auto fresh = f.makeGame(false);
    EXPECT_TRUE(young->simulation().state() == fresh->simulation().state());
}

// After an ending or a quit the title starts the next game in the same run: held back to that
// game's start, the rewind shows that game, not the pages and panel the last one left behind.
TEST(Rewind, ASecondGameRewindsToItsOwnStartNotToTheLastGamesPicture) {
    const Fixture f;
    const auto second = f.makeGame();
    play(*second, 0, 2000);
    second->newGame();
    play(*second, 0, 300);
    const auto first = f.makeGame();
    play(*first, 0, 300);

    ASSERT_EQ(second->rewind(1000), 300u);
    ASSERT_EQ(first->rewind(1000), 300u);
    EXPECT_TRUE(second->simulation().state() == first->simulation().state());
    EXPECT_TRUE(second->frame().pixels == first->frame().pixels);
    EXPECT_TRUE(second->render().pixels == first->render().pixels);

    play(*second, 0, 100);
    play(*first, 0, 100);
    EXPECT_TRUE(second->render().pixels == first->render().pixels);
}

TEST(Rewind, ASaveAfterARewindLoadsToTheSameState) {
    const Fixture f;
    const auto game = f.makeGame();
    play(*game, 0, 2500);
    game->rewind(1234);
    play(*game, 0, 300);  // other inputs from there
    const sim::GameState state = game->simulation().state();
    const auto path = app::savePath(f.tmp.path(), 3);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(game->writeSave(path, {}));

    const auto loaded = f.makeGame();
    const app::LoadOutcome outcome = loaded->loadSave(path);
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(outcome.loaded) << outcome.message;
    EXPECT_TRUE(loaded->simulation().state() == state);
    EXPECT_EQ(loaded->messageLines(), std::vector<std::string>{"GAME LOADED"}) << log;
    EXPECT_EQ(loaded->stepLog(), game->stepLog());

    // The load keeps the minute before it: a rewind after it lands where the game stood then.
    ASSERT_TRUE(loaded->canRewind());
    EXPECT_EQ(loaded->rewind(500), 500u);
    game->rewind(500);
    EXPECT_TRUE(loaded->simulation().state() == game->simulation().state());
}

TEST(Rewind, OffKeepsNothingAndTakesNothingBack) {
    const Fixture f;
    const auto game = f.makeGame(false);
    play(*game, 0, 500);
    EXPECT_FALSE(game->canRewind());
    EXPECT_EQ(game->rewind(10), 0u);
    EXPECT_EQ(game->rewindBuffer().count(), 0u);
    EXPECT_LT(game->rewindBuffer().bytes(), 1024u);
    EXPECT_EQ(game->stepLog().size(), 500u);

    // Turned on mid-game, it reaches back to that moment.
    game->setRewindEnabled(true);
    play(*game, 500, 600);
    EXPECT_EQ(game->rewind(1000), 100u);
}

TEST(RewindBuffer, StaysWithinItsBoundOverAnHourOfPlay) {
    const Fixture f;
    sim::Simulation simulation(f.data.world, gfx::collisionAttributes(f.data.tiles), f.data.palette,
                               f.blocks);
    simulation.keepDrawing(false);
    simulation.newGame();
    const gfx::FrameRenderer renderer(*f.graphics, f.data.world);
    app::RewindBuffer buffer;
    ASSERT_LT(buffer.boundBytes(), std::size_t{16} << 20);
    constexpr std::size_t kHour = 70086 * 3600 / 1000;
    std::size_t most = 0;
    for (std::size_t step = 0; step <= kHour; ++step) {
        if (step > 0) simulation.tick(inputAt(step));
        if (buffer.due(step)) {
            buffer.record(step, simulation.state(), renderer);
            most = std::max(most, buffer.bytes());
            ASSERT_LE(buffer.bytes(), buffer.boundBytes()) << step;
            // Always a whole minute back (or to the start), hardly more.
            if (step < app::kRewindWindowSteps) {
                ASSERT_EQ(buffer.earliest(step), 0u) << step;
            } else {
                ASSERT_LE(buffer.earliest(step), step - app::kRewindWindowSteps) << step;
                ASSERT_GE(
                    buffer.earliest(step) + app::kRewindWindowSteps + 2 * app::kRewindInterval,
                    step);
            }
            ASSERT_LE(buffer.atOrBefore(step)->step, step);
        }
    }
    EXPECT_LE(buffer.count(), app::kRewindWindowSteps / app::kRewindInterval + 2);
    std::printf("rewind buffer: %zu snapshots, at most %.2f MB of a bound of %.2f MB\n",
                buffer.count(), most / 1048576.0, buffer.boundBytes() / 1048576.0);
}

TEST(RewindBuffer, PagesComeBackAsTheyWere) {
    const Fixture f;
    gfx::FrameRenderer renderer(*f.graphics, f.data.world);
    for (std::size_t i = 0; i < renderer.pages[0].pixels.size(); ++i) {
        renderer.pages[0].pixels[i] = static_cast<std::uint8_t>(i * 7 % 16);
        renderer.pages[1].pixels[i] = static_cast<std::uint8_t>(i * 13 % 16);
    }
    renderer.drawPage = 1;
    renderer.caches[1].room = 5;
    app::RewindBuffer buffer(100, 10);
    buffer.record(0, sim::GameState{}, renderer);
    // A pixel outside the 16 colours is kept whole too.
    renderer.pages[1].pixels[12345] = 200;
    buffer.record(10, sim::GameState{}, renderer);

    for (const std::size_t step : {std::size_t{0}, std::size_t{10}}) {
        gfx::FrameRenderer back(*f.graphics, f.data.world);
        app::restorePages(*buffer.atOrBefore(step), back);
        EXPECT_TRUE(back.pages[0].pixels == renderer.pages[0].pixels);
        EXPECT_EQ(back.pages[1].pixels[12345], step == 0 ? 12345 * 13 % 16 : 200);
        EXPECT_EQ(back.drawPage, 1);
        EXPECT_EQ(back.caches, renderer.caches);
    }
    buffer.cutAfter(5);
    EXPECT_EQ(buffer.count(), 1u);
    EXPECT_EQ(buffer.atOrBefore(50)->step, 0u);
}

// A game that ends in a game over after some play: no energy and one life from the start, which
// is `start`.
std::unique_ptr<GameApp> gameOver(const Fixture& f, sim::GameState& start) {
    auto game = f.makeGame(false);
    game->simulation().state().energy = 0;
    game->simulation().state().lives = 1;
    start = game->simulation().state();
    game->setRewindEnabled(true);
    std::size_t steps = 0;
    for (steps = 0; steps < 5000 && game->state() != app::kScreen; ++steps) {
        game->step(inputAt(steps), false);
    }
    return game;
}

TEST(InstantReplay, ShowsTheEndAgainAndComesBackToTheEndScreen) {
    const Fixture f;
    sim::GameState start;
    const auto game = gameOver(f, start);
    ASSERT_EQ(game->state(), app::kScreen);
    ASSERT_EQ(game->simulation().state().end_state, 1);
    const sim::GameState end = game->simulation().state();
    const std::size_t logged = game->stepLog().size();
    EXPECT_FALSE(game->canRewind());  // the end screen is not play
    ASSERT_TRUE(game->instantReplayAvailable());
    game->takeMusicRequests();

    ASSERT_TRUE(game->startInstantReplay());
    EXPECT_TRUE(game->replaying());
    EXPECT_FALSE(game->canSave());
    EXPECT_FALSE(game->fullScreen());
    // It plays from the start of this short game, one step a tick, fire held from before ignored.
    sim::Simulation again(f.data.world, gfx::collisionAttributes(f.data.tiles), f.data.palette,
                          f.blocks);
    again.restore(start);
    std::size_t shown = 0;
    while (game->replaying() && shown < logged + 10) {
        game->step(sim::kInputFire, false);
        if (game->replaying() && shown < logged) {
            again.tick(game->stepLog()[shown]);
            ASSERT_TRUE(game->simulation().state() == again.state()) << shown;
        }
        ++shown;
    }
    EXPECT_EQ(shown, logged + 1);
    EXPECT_EQ(game->state(), app::kScreen);
    EXPECT_TRUE(game->fullScreen());
    EXPECT_TRUE(game->simulation().state() == end);
    EXPECT_EQ(game->stepLog().size(), logged);
    bool gameOverTune = false;
    for (const app::MusicRequest& r : game->takeMusicRequests()) gameOverTune |= r.tune == 8;
    EXPECT_TRUE(gameOverTune);

    // Fire, let go and pressed again, cuts it short; the game still stands at its end.
    ASSERT_TRUE(game->startInstantReplay());
    for (int i = 0; i < 5; ++i) game->step(0, false);
    game->step(sim::kInputFire, false);
    EXPECT_FALSE(game->replaying());
    EXPECT_TRUE(game->simulation().state() == end);
    EXPECT_TRUE(game->instantReplayAvailable());
}

// The end screen says under its picture that Backspace replays, while it does.
TEST(InstantReplay, TheEndScreenSaysHowToStartIt) {
    const Fixture f;
    sim::GameState start;
    const auto game = gameOver(f, start);
    for (int i = 0; i < 20; ++i) game->step(0, false);  // the screen fades in, the line with it
    ASSERT_TRUE(game->endScreenOffersReplay());
    const gfx::RgbaPicture offered = game->render();
    game->setRewindEnabled(false);
    EXPECT_FALSE(game->endScreenOffersReplay());
    const gfx::RgbaPicture plain = game->render();
    // The line lies in the black below the screen (rows 226 to 233), and only there.
    const auto rows = [](const gfx::RgbaPicture& p, int y0, int y1) {
        return std::vector<std::uint32_t>(p.pixels.begin() + y0 * p.width,
                                          p.pixels.begin() + y1 * p.width);
    };
    EXPECT_NE(rows(offered, 226, 234), rows(plain, 226, 234));
    EXPECT_EQ(rows(offered, 0, 226), rows(plain, 0, 226));
    EXPECT_EQ(rows(plain, 220, 240), std::vector<std::uint32_t>(20 * 348, 0xFF000000u));
}

TEST(InstantReplay, NotOfferedWithRewindOffOrOnTheTitle) {
    const Fixture f;
    sim::GameState start;
    const auto game = gameOver(f, start);
    game->setRewindEnabled(false);
    EXPECT_FALSE(game->instantReplayAvailable());
    EXPECT_FALSE(game->startInstantReplay());
    const auto title = std::make_unique<GameApp>(f.data, f.blocks, *f.graphics, &*f.strip);
    title->setRewindEnabled(true);
    EXPECT_FALSE(title->instantReplayAvailable());
}

}  // namespace

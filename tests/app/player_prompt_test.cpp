// The prompt the game logs for whoever drives it by keys must name exactly the steps on which a
// key counts: a script that waits for "speech bubble: waiting for fire" and then presses must
// close the bubble, and one that presses a step earlier must not be told it may. The line at the
// end of the energy bar's rise marks when a picture of a waiting bubble stops changing.
#include "app/play/player_prompt.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "fixture_game_data.h"
#include "support/test_support.h"

namespace {

using app::PlayerPrompt;

constexpr std::uint8_t kFire = 16;
constexpr std::uint8_t kRight = 8;

// A world whose new game opens a speech bubble on its first step.
const FixtureGameData& bubbleWorld() {
    static const FixtureGameData data("app/bubble_teleport.json");
    return data;
}

void run(app::GameApp& game, int steps, std::uint8_t input = 0) {
    for (int i = 0; i < steps; ++i) game.step(input, false);
}

TEST(PlayerPrompt, ScreensAndBubblesAreNamedOnExactlyTheStepsOnWhichFireCounts) {
    struct Case {
        const char* what;
        PlayerPrompt named;
        std::function<void(app::GameApp&)> setUp;
        std::function<bool(const app::GameApp&)> taken;  // after one step of fire, then release
        int steps;                                       // waited before the press: 0 up to this
    };
    const Case cases[] = {
        {"title", PlayerPrompt::kTitle, [](app::GameApp&) {},
         [](const app::GameApp& g) { return g.state() == app::kFadeOut; }, 80},
        {"game over", PlayerPrompt::kEndScreen,
         [](app::GameApp& g) { g.showScreen("end", "game_over", false, 8); },
         [](const app::GameApp& g) { return g.state() == app::kFadeOut; }, 80},
        {"bubble", PlayerPrompt::kBubble,
         [](app::GameApp& g) {
             g.newGame();
             run(g, 1);
         },
         [](const app::GameApp& g) { return g.state() != app::kBubbleOpen; }, 20},
    };
    for (const Case& c : cases) {
        int named = 0;
        for (int wait = 0; wait <= c.steps; ++wait) {
            const auto game = bubbleWorld().makeGame();
            c.setUp(*game);
            run(*game, wait);
            const PlayerPrompt prompt = app::playerPrompt(*game, false);
            EXPECT_TRUE(prompt == c.named || prompt == PlayerPrompt::kNone) << c.what << wait;
            named += prompt == c.named ? 1 : 0;
            // A bubble closes on the seventh step after a press of one step.
            run(*game, 1, kFire);
            run(*game, c.named == PlayerPrompt::kBubble ? 7 : 0);
            EXPECT_EQ(prompt == c.named, c.taken(*game)) << c.what << " after " << wait << " steps";
        }
        EXPECT_GT(named, 0) << c.what;
    }
}

TEST(PlayerPrompt, PlayKeysCountOnlyOnceTheKeysHeldIntoThemAreLetGo) {
    const auto game = bubbleWorld().makeGame();
    game->newGame();
    run(*game, 1);
    run(*game, 10);
    run(*game, 1, kFire);
    for (int i = 0; i < 60 && game->state() != app::kPlaying; ++i) run(*game, 1);
    ASSERT_EQ(game->state(), app::kPlaying);
    EXPECT_EQ(app::playerPrompt(*game, false), PlayerPrompt::kPlay);
    EXPECT_EQ(app::playerPrompt(*game, true), PlayerPrompt::kPaused);

    // As after a load or the menu closed with a key still down: nothing counts while it is held.
    game->latchLoad();
    const std::size_t logged = game->stepLog().size();
    run(*game, 5, kRight);
    EXPECT_EQ(app::playerPrompt(*game, false), PlayerPrompt::kNone);
    run(*game, 1);
    EXPECT_EQ(app::playerPrompt(*game, false), PlayerPrompt::kPlay);
    run(*game, 3, kRight);
    const std::vector<std::uint8_t> steps(game->stepLog().begin() + logged, game->stepLog().end());
    EXPECT_EQ(steps, (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, kRight, kRight, kRight}));
}

TEST(PlayerPrompt, TheLogNamesEachNewPromptAndABubbleAgainAfterItsHold) {
    using P = PlayerPrompt;
    const std::string log = testing_support::capturedLog([] {
        app::PromptLog prompts;
        for (P p : {P::kNone, P::kTitle, P::kTitle, P::kNone, P::kPlay, P::kBubble, P::kNone,
                    P::kBubble, P::kPaused, P::kBubble, P::kPlay, P::kPlay}) {
            prompts.update(p);
        }
        for (bool rising : {false, true, true, false, false}) prompts.energyBar(rising);
    });
    EXPECT_EQ(log,
              "[info] title: waiting for fire\n"
              "[info] playing\n"
              "[info] speech bubble: waiting for fire\n"
              "[info] speech bubble: waiting for fire\n"
              "[info] paused\n"
              "[info] speech bubble: waiting for fire\n"
              "[info] playing\n"
              "[info] energy bar filled\n");
}

// A picture of the opening taken once the log says the bar has risen is the same whenever it is
// taken while the bubble waits.
TEST(PlayerPrompt, OnceTheEnergyBarHasRisenAnOpenBubbleIsAStillPicture) {
    const auto game = bubbleWorld().makeGame();
    game->newGame();
    run(*game, 1);
    ASSERT_EQ(game->state(), app::kBubbleOpen);
    gfx::RgbaPicture shown = game->render();
    bool changed = false;
    for (int i = 0; i < 1000 && game->energyBarRising(); ++i) {
        run(*game, 1);
        const gfx::RgbaPicture now = game->render();
        changed = changed || now.pixels != shown.pixels;
        shown = now;
    }
    ASSERT_FALSE(game->energyBarRising());
    EXPECT_TRUE(changed) << "the bar rose unseen";
    for (int i = 0; i < 50; ++i) {
        run(*game, 1);
        ASSERT_EQ(game->render().pixels, shown.pixels) << "changed " << i << " steps after";
    }
    EXPECT_EQ(game->state(), app::kBubbleOpen);
}

}  // namespace

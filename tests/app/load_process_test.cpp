// The longest save the game takes, loaded in the running game: the window shows the load's
// progress instead of freezing, and closing the game during the load ends it at once.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>

#include "support/game_window.h"
#include "support/test_support.h"

namespace {

using namespace std::chrono_literals;
using testing_support::waitFor;

TEST(LoadProcess, ALongLoadShowsItsProgressAndAClosedWindowStopsIt) {
    const std::string unavailable = testing_support::GameWindow::unavailable();
    if (!unavailable.empty()) GTEST_SKIP() << unavailable;
    testing_support::GameWindow game;
    ASSERT_EQ(game.error(), "");
    // 150 bytes that claim the most steps a save may have: tens of seconds of replay.
    testing_support::writeText(
        game.userFolder() / "quicksave.json",
        R"({"check":{"energy":0,"lives":0,"room":0,"score":0,"x":0,"y":0},)"
        R"("format":"wobbert-quicksave","keys":[],"saved_at":1,"steps":16777216,"version":2})");

    ASSERT_TRUE(game.startNewGame()) << game.logText();
    game.tap({"F8"});
    ASSERT_TRUE(game.waitForPrompt(testing_support::GameWindow::kPaused)) << game.logText();
    game.tap({"Right", "Return"});
    // The page is shown once the load has taken a quarter of a second.
    ASSERT_TRUE(waitFor([&] {
        return game.logText().find("[info] load: replaying 16777216 steps") != std::string::npos;
    })) << game.logText();

    const auto closed = std::chrono::steady_clock::now();
    const int status = game.finish();  // SDL turns the signal into a close of the window
    const auto took = std::chrono::steady_clock::now() - closed;
    EXPECT_TRUE(WIFEXITED(status)) << game.logText();
    EXPECT_LT(took, 5s) << game.logText();
    EXPECT_NE(game.logText().find("[info] load: stopped after "), std::string::npos)
        << game.logText();
}

}  // namespace

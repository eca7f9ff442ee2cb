// The real play mode under X with the rewind key held: the game walks on, Backspace held takes it
// back, and a quick save after it holds the cut log: fewer steps, the player back where it had
// been, and a load of it replays to exactly that.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/game_window.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::waitFor;

struct Where {
    long steps = -1;
    int room = -1;
    int x = 0;
    int y = 0;
};

// The quick save's length and check values; steps -1 when there is none.
Where quickSaved(const fs::path& file) {
    std::ifstream in(file);
    const auto doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("check")) return {};
    const auto& check = doc["check"];
    return {doc.value("steps", -1L), check.value("room", -1), check.value("x", 0),
            check.value("y", 0)};
}

TEST(RewindProcess, HoldingBackspaceTakesTheRunningGameBack) {
    const std::string unavailable = testing_support::GameWindow::unavailable();
    if (!unavailable.empty()) GTEST_SKIP() << unavailable;
    testing_support::GameWindow game;
    ASSERT_EQ(game.error(), "");
    const fs::path quick = game.userFolder() / "quicksave.json";
    const auto saveNow = [&] {
        fs::remove(quick);
        game.tap({"F5"});
        EXPECT_TRUE(waitFor([&] { return quickSaved(quick).steps >= 0; })) << game.logText();
        return quickSaved(quick);
    };

    // A new game; Old Tock's opening speech bubbles closed, each once fire counts.
    ASSERT_TRUE(game.startNewGame()) << game.logText();
    ASSERT_TRUE(game.closeBubbles()) << game.logText();
    const Where before = saveNow();
    ASSERT_GE(before.steps, 0) << game.logText();
    game.press("Right", 2.0);
    const Where walked = saveNow();
    ASSERT_GT(walked.steps, before.steps);
    ASSERT_TRUE(walked.room != before.room || walked.x != before.x) << "the walk went nowhere";

    // Held for less than the walk took: back to a step of the walk, the log cut there.
    game.press("BackSpace", 1.0);
    ASSERT_TRUE(waitFor([&] { return game.logText().find("rewound ") != std::string::npos; }))
        << game.logText();
    // "rewound N steps to step S: room R at X,Y" says where the key was let go.
    Where rewound;
    long gone = 0;
    {
        const std::string text = game.logText();
        const std::size_t at = text.rfind("rewound ");
        ASSERT_EQ(std::sscanf(text.c_str() + at, "rewound %ld steps to step %ld: room %d at %d,%d",
                              &gone, &rewound.steps, &rewound.room, &rewound.x, &rewound.y),
                  5)
            << text;
    }
    EXPECT_GE(rewound.steps + gone, walked.steps);
    EXPECT_LT(rewound.steps, walked.steps);
    EXPECT_GT(gone, 0);
    EXPECT_GE(rewound.steps, before.steps - 2 * 70) << "went back further than held";
    // Back out of the room the walk reached, or back along the walk.
    if (walked.room != before.room) {
        EXPECT_EQ(rewound.room, before.room) << game.logText();
    } else {
        EXPECT_LT(rewound.x, walked.x) << game.logText();
    }
    // A quick save after it holds the cut log: the steps from there on, none of those taken back.
    const Where back = saveNow();
    EXPECT_GE(back.steps, rewound.steps);
    EXPECT_LT(back.steps, walked.steps);

    // The cut log loads by replay to the same place ("loaded" only when the check values agree).
    game.tap({"F8"});
    ASSERT_TRUE(game.waitForPrompt(testing_support::GameWindow::kPaused)) << game.logText();
    game.tap({"Right", "Return"});
    EXPECT_TRUE(waitFor([&] {
        return game.logText().find("[info] loaded: ") != std::string::npos;
    })) << game.logText();

    const int status = game.finish();
    EXPECT_TRUE(WIFEXITED(status)) << game.logText();
    std::printf(
        "walked steps %ld..%ld (room %d x %d -> room %d x %d); rewound to %ld (room %d x %d)\n",
        before.steps, walked.steps, before.room, before.x, walked.room, walked.x, back.steps,
        back.room, back.x);
}

}  // namespace

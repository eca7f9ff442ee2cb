// The real play mode under X with the rewind key held: the game walks on, Backspace held takes it
// back, and a quick save after it holds the cut log: fewer steps, the player back where it had
// been, and a load of it replays to exactly that.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "support/game_window.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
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
        game.press("F5");
        EXPECT_TRUE(waitFor([&] { return quickSaved(quick).steps >= 0; })) << game.logText();
        return quickSaved(quick);
    };

    // A new game; Old Tock's four opening speech bubbles closed. On a loaded machine a press can
    // come before the next bubble shows and close nothing (fire then does nothing with the bag
    // empty), so fire goes on until the game can be saved.
    game.press("space", 0.2);
    std::this_thread::sleep_for(3s);
    Where before;
    for (int i = 0; i < 10 && before.steps < 0; ++i) {
        game.press("space", 0.2);
        std::this_thread::sleep_for(1s);
        if (i < 3) continue;
        fs::remove(quick);
        game.press("F5");
        waitFor([&] { return quickSaved(quick).steps >= 0; }, 3s);
        before = quickSaved(quick);
    }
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
    game.press("F8");
    game.press("Right");
    game.press("Return");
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

// The real play mode under X with the rewind key held: the game walks on, Backspace held takes it
// back, and a quick save after it holds the cut log: fewer steps, the player back where it had
// been, and a load of it replays to exactly that.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "support/test_support.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool haveTools() {
    return std::system("command -v xdotool >/dev/null 2>&1 && command -v Xvfb >/dev/null 2>&1") ==
           0;
}

std::string display;

void sh(const std::string& command) {
    const std::string line = "DISPLAY=" + display + " " + command;
    ASSERT_EQ(std::system(line.c_str()), 0) << line;
}

// One xdotool process holds and lets go, so a slow start of a second one cannot stretch the hold.
void press(const std::string& key, double hold = 0.15) {
    sh("xdotool keydown " + key + " sleep " + std::to_string(hold) + " keyup " + key +
       " && sleep 0.25");
}

bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = 8000ms) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(100ms);
    }
    return condition();
}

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
    if (!haveTools()) GTEST_SKIP() << "needs Xvfb and xdotool";
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "key timing is not reliable under the sanitizers";
#endif
    testing_support::PrivateDisplay screen;
    ASSERT_FALSE(screen.name().empty()) << "Xvfb did not start";
    display = screen.name();
    testing_support::TempDir tmp;
    const fs::path user = tmp / "xdg/Wobbert/Klatterby";
    const fs::path quick = user / "quicksave.json";
    const std::string log = (tmp / "log.txt").string();
    const std::string command = "cd " + tmp.path().string() + " && DISPLAY=" + display +
                                " XDG_DATA_HOME=" + (tmp / "xdg").string() +
                                " SDL_AUDIODRIVER=dummy exec " +
                                testing_support::programPath().string() +
                                " --windowed --quit-after-frames 100000 >" + log + " 2>&1";
    pid_t pid = 0;
    const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    ASSERT_EQ(posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ), 0);
    const auto finish = [&] {
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        return status;
    };
    const auto logText = [&] { return testing_support::readTextFile(log); };
    const auto saveNow = [&] {
        fs::remove(quick);
        press("F5");
        EXPECT_TRUE(waitFor([&] { return quickSaved(quick).steps >= 0; })) << logText();
        return quickSaved(quick);
    };

    const bool found = waitFor([] {
        const std::string search =
            "DISPLAY=" + display + " xdotool search --name '^Klatterby$' >/dev/null 2>&1";
        return std::system(search.c_str()) == 0;
    });
    if (!found) {
        finish();
        FAIL() << "no window: " << logText();
    }
    std::this_thread::sleep_for(500ms);
    sh("xdotool search --name '^Klatterby$' windowfocus");
    std::this_thread::sleep_for(300ms);

    // A new game; its opening speech bubble closed.
    press("space", 0.2);
    std::this_thread::sleep_for(3s);
    for (int i = 0; i < 3; ++i) {
        press("space", 0.2);
        std::this_thread::sleep_for(1s);
    }
    std::this_thread::sleep_for(2s);

    const Where before = saveNow();
    press("Right", 2.0);
    const Where walked = saveNow();
    ASSERT_GT(walked.steps, before.steps);
    ASSERT_TRUE(walked.room != before.room || walked.x != before.x) << "the walk went nowhere";

    // Held for less than the walk took: back to a step of the walk, the log cut there.
    press("BackSpace", 1.0);
    ASSERT_TRUE(waitFor([&] { return logText().find("rewound ") != std::string::npos; }))
        << logText();
    // "rewound N steps to step S: room R at X,Y" says where the key was let go.
    Where rewound;
    long gone = 0;
    {
        const std::string text = logText();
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
        EXPECT_EQ(rewound.room, before.room) << logText();
    } else {
        EXPECT_LT(rewound.x, walked.x) << logText();
    }
    // A quick save after it holds the cut log: the steps from there on, none of those taken back.
    const Where back = saveNow();
    EXPECT_GE(back.steps, rewound.steps);
    EXPECT_LT(back.steps, walked.steps);

    // The cut log loads by replay to the same place ("loaded" only when the check values agree).
    press("F8");
    press("Right");
    press("Return");
    EXPECT_TRUE(waitFor([&] { return logText().find("[info] loaded: ") != std::string::npos; }))
        << logText();

    const int status = finish();
    EXPECT_TRUE(WIFEXITED(status)) << logText();
    std::printf(
        "walked steps %ld..%ld (room %d x %d -> room %d x %d); rewound to %ld (room %d x %d)\n",
        before.steps, walked.steps, before.room, before.x, walked.room, walked.x, back.steps,
        back.room, back.x);
}

}  // namespace

// The real play mode driven by synthetic keys under X: pause, a volume change stored in the
// settings file, a save to a slot, a quick save and quick load, and a screenshot with the menu
// open.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "gfx/core/png.h"
#include "support/test_support.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool haveTools() {
    return std::system("command -v xdotool >/dev/null 2>&1 && command -v Xvfb >/dev/null 2>&1") ==
           0;
}

// The display every command of the test talks to.
std::string display;

void sh(const std::string& command) {
    const std::string line = "DISPLAY=" + display + " " + command;
    ASSERT_EQ(std::system(line.c_str()), 0) << line;
}

// The game reads the keyboard state once per step, so a key is held for a few frames.
void press(const std::string& key, double hold = 0.2) {
    sh("xdotool keydown " + key + " && sleep " + std::to_string(hold) + " && DISPLAY=" + display +
       " xdotool keyup " + key + " && sleep 0.25");
}

bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = 8000ms) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(100ms);
    }
    return condition();
}

TEST(PauseProcess, MenuSettingsSavesAndScreenshotsInTheRunningGame) {
    if (!haveTools()) GTEST_SKIP() << "needs Xvfb and xdotool";
#if defined(__SANITIZE_ADDRESS__)
    // Under the sanitizers the game runs too slowly for held keys to land on the frames this
    // test expects; the plain pass drives it.
    GTEST_SKIP() << "key timing is not reliable under the sanitizers";
#endif
    // A display of its own: on the shared one, another test's window could take the keys.
    testing_support::PrivateDisplay screen;
    ASSERT_FALSE(screen.name().empty()) << "Xvfb did not start";
    display = screen.name();
    testing_support::TempDir tmp;
    const fs::path user = tmp / "xdg/Wobbert/Klatterby";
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

    press("space");  // a new game from the title
    std::this_thread::sleep_for(3s);

    // Pause, settings, music volume one step down, back out: stored at once.
    press("Escape");
    for (const char* key : {"Down", "Down", "Down", "Return", "Down", "Down", "Left"}) {
        press(key);
    }
    EXPECT_TRUE(waitFor([&] {
        std::ifstream in(user / "settings.json");
        const auto doc = nlohmann::json::parse(in, nullptr, false);
        return !doc.is_discarded() && doc.value("music_volume", -1) == 9;
    })) << logText();

    // A screenshot with the menu open shows the dimmed game and the page.
    press("F1");
    EXPECT_TRUE(waitFor([&] { return logText().find("screenshot: ") != std::string::npos; }));
    press("Escape");
    press("Escape");

    // The game opens with a speech bubble, and saving waits until it is closed.
    for (int i = 0; i < 3; ++i) {
        press("space");
        std::this_thread::sleep_for(1s);
    }

    // Save to slot 1 through the menu.
    press("Escape");
    press("Down");
    press("Return");
    press("Return");
    EXPECT_TRUE(waitFor([&] { return fs::exists(user / "saves/slot_1.json"); })) << logText();
    for (int i = 0; i < 3; ++i) press("Escape");

    // Quick save, then quick load with its confirmation.
    press("F5");
    EXPECT_TRUE(waitFor([&] { return fs::exists(user / "quicksave.json"); })) << logText();
    press("F8");
    press("Right");
    press("Return");
    EXPECT_TRUE(waitFor([&] { return logText().find("[info] loaded: ") != std::string::npos; }))
        << logText();

    const int status = finish();
    EXPECT_TRUE(WIFEXITED(status)) << logText();

    bool menuPicture = false;
    ASSERT_TRUE(fs::is_directory(user / "screenshots")) << logText();
    for (const auto& entry : fs::directory_iterator(user / "screenshots")) {
        const auto picture = gfx::loadRgbaPng(entry.path());
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width, 348);
        // The play area's top-left corner is dimmed: no channel above 0x7F.
        menuPicture = (picture->pixels[67 * 348 + 15] & 0x808080u) == 0;
    }
    EXPECT_TRUE(menuPicture);
}

}  // namespace

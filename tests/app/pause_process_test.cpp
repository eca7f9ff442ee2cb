// The real play mode driven by synthetic keys under X: pause, a volume change stored in the
// settings file, a screenshot with the menu open against a golden picture, a save to a slot and
// loading it back, a quick save and quick load, and a key remapped and played with.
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

// The game reads the keyboard state once per frame, so a key is held for a few frames; but the
// menu repeats a held direction after 18 frames, so not for many more. One xdotool process holds
// and lets go, so a slow start of a second process cannot stretch the hold.
void press(const std::string& key, double hold = 0.15) {
    sh("xdotool keydown " + key + " sleep " + std::to_string(hold) + " keyup " + key +
       " && sleep 0.25");
}

// N of the last log line "PREFIX N steps ..." that names the file; -1 when there is none.
long stepsLogged(const std::string& log, const std::string& prefix, const std::string& file) {
    long steps = -1;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t at = line.find(prefix);
        if (at != std::string::npos && line.find(file) != std::string::npos) {
            steps = std::strtol(line.c_str() + at + prefix.size(), nullptr, 10);
        }
    }
    return steps;
}

// Whether a save's input runs ([first, last, keys]) hold the right direction anywhere.
bool holdsRight(const std::string& saveText) {
    const auto doc = nlohmann::json::parse(saveText, nullptr, false);
    if (doc.is_discarded() || !doc.contains("keys")) return false;
    for (const auto& run : doc["keys"]) {
        if (run.is_array() && run.size() == 3 && (run[2].get<int>() & 0x08) != 0) return true;
    }
    return false;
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

    press("space", 0.2);  // a new game from the title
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
        press("space", 0.2);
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

    // Play on, then load slot 1 from the load page (it opens on the newest save, the quick one):
    // "loaded" is logged only when the replay ends on the saved check values, so the game is back
    // where it was saved.
    press("Left", 1.0);
    std::this_thread::sleep_for(1s);
    press("Escape");
    for (const char* key : {"Down", "Down", "Return", "Down", "Return"}) press(key);
    EXPECT_TRUE(waitFor([&] { return stepsLogged(logText(), "loaded: ", "slot_1.json") >= 0; }))
        << logText();
    EXPECT_EQ(stepsLogged(logText(), "loaded: ", "slot_1.json"),
              stepsLogged(logText(), "saved: ", "slot_1.json"));

    std::this_thread::sleep_for(1s);

    // MOVE RIGHT onto D through the keyboard page, then walk with D: the settings file keeps the
    // key and the quick save's input log holds steps with right held.
    press("Escape");
    for (const char* key : {"Down", "Down", "Down", "Return", "Down", "Down", "Down", "Down",
                            "Down", "Down", "Return", "Down", "Return", "d"}) {
        press(key);
    }
    EXPECT_TRUE(waitFor([&] {
        std::ifstream in(user / "settings.json");
        const auto doc = nlohmann::json::parse(in, nullptr, false);
        return !doc.is_discarded() && doc["keys"].value("move_right", "") == "D";
    })) << logText();
    for (int i = 0; i < 3; ++i) press("Escape");
    press("d", 1.5);
    fs::remove(user / "quicksave.json");
    press("F5");
    ASSERT_TRUE(waitFor([&] { return fs::exists(user / "quicksave.json"); })) << logText();
    EXPECT_TRUE(holdsRight(testing_support::readTextFile(user / "quicksave.json")));

    const int status = finish();
    EXPECT_TRUE(WIFEXITED(status)) << logText();

    // The one screenshot: the settings page over the dimmed opening bubble, as the golden
    // picture holds it (the game stands still while the bubble is open).
    ASSERT_TRUE(fs::is_directory(user / "screenshots")) << logText();
    std::vector<fs::path> shots;
    for (const auto& entry : fs::directory_iterator(user / "screenshots")) {
        shots.push_back(entry.path());
    }
    ASSERT_EQ(shots.size(), 1u);
    const auto picture = gfx::loadRgbaPng(shots[0]);
    const fs::path goldenPath =
        testing_support::sourceDir() / "tests/golden/menu_settings_page.png";
    // KLATTERBY_UPDATE_GOLDENS=1 takes this run's picture as the golden one.
    if (std::getenv("KLATTERBY_UPDATE_GOLDENS") != nullptr)
        fs::copy_file(shots[0], goldenPath, fs::copy_options::overwrite_existing);
    const auto golden = gfx::loadRgbaPng(goldenPath);
    ASSERT_TRUE(picture && golden);
    EXPECT_EQ(picture->width, golden->width);
    EXPECT_EQ(picture->height, golden->height);
    EXPECT_TRUE(picture->pixels == golden->pixels) << "differs from the golden picture";
}

}  // namespace

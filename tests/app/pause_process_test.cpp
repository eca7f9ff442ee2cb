// The real play mode driven by synthetic keys under X: pause, a volume change stored in the
// settings file, a screenshot with the menu open against a golden picture, a save to a slot and
// loading it back, a quick save and quick load, and a key remapped and played with.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "gfx/core/png.h"
#include "support/game_window.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::waitFor;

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

TEST(PauseProcess, MenuSettingsSavesAndScreenshotsInTheRunningGame) {
    const std::string unavailable = testing_support::GameWindow::unavailable();
    if (!unavailable.empty()) GTEST_SKIP() << unavailable;
    testing_support::GameWindow game;
    ASSERT_EQ(game.error(), "");
    const fs::path user = game.userFolder();
    using testing_support::GameWindow;

    // A new game from the title; it opens with Old Tock's first speech bubble. The menu opens over
    // it once the energy bar has risen, so that the screenshot below is a still picture.
    ASSERT_TRUE(game.startNewGame()) << game.logText();
    ASSERT_TRUE(game.waitForPrompt(GameWindow::kBubble)) << game.logText();
    ASSERT_TRUE(waitFor([&] {
        return game.logText().find("[info] energy bar filled\n") != std::string::npos;
    })) << game.logText();

    // Pause, settings, music volume one step down, back out: stored at once.
    game.tap({"Escape"});
    ASSERT_TRUE(game.waitForPrompt(GameWindow::kPaused)) << game.logText();
    game.tap({"Down", "Down", "Down", "Return", "Down", "Down", "Left"});
    EXPECT_TRUE(waitFor([&] {
        std::ifstream in(user / "settings.json");
        const auto doc = nlohmann::json::parse(in, nullptr, false);
        return !doc.is_discarded() && doc.value("music_volume", -1) == 9;
    })) << game.logText();

    // A screenshot with the menu open shows the dimmed game and the page.
    game.tap({"F1"});
    EXPECT_TRUE(waitFor([&] { return game.logText().find("screenshot: ") != std::string::npos; }));
    game.tap({"Escape", "Escape"});

    // Old Tock's speech bubbles, and saving waits until they are closed: each closed once fire
    // counts, until the play keys do.
    ASSERT_TRUE(game.closeBubbles()) << game.logText();

    // Save to slot 1 through the menu.
    game.tap({"Escape"});
    ASSERT_TRUE(game.waitForPrompt(GameWindow::kPaused)) << game.logText();
    game.tap({"Down", "Return", "Return"});
    EXPECT_TRUE(waitFor([&] { return fs::exists(user / "saves/slot_1.json"); })) << game.logText();
    game.tap({"Escape", "Escape", "Escape"});
    ASSERT_TRUE(game.waitForPrompt(GameWindow::kPlaying)) << game.logText();

    // Quick save, then quick load with its confirmation.
    game.tap({"F5"});
    EXPECT_TRUE(waitFor([&] { return fs::exists(user / "quicksave.json"); })) << game.logText();
    game.tap({"F8"});
    ASSERT_TRUE(game.waitForPrompt(GameWindow::kPaused)) << game.logText();
    game.tap({"Right", "Return"});
    EXPECT_TRUE(waitFor([&] {
        return game.logText().find("[info] loaded: ") != std::string::npos;
    })) << game.logText();
    ASSERT_TRUE(game.waitForPrompt(GameWindow::kPlaying)) << game.logText();

    // Play on, then load slot 1 from the load page (it opens on the newest save, the quick one):
    // "loaded" is logged only when the replay ends on the saved check values, so the game is back
    // where it was saved.
    game.press("Left", 1.0);
    game.tap({"Escape"});
    ASSERT_TRUE(game.waitForPrompt(GameWindow::kPaused)) << game.logText();
    game.tap({"Down", "Down", "Return", "Down", "Return"});
    EXPECT_TRUE(waitFor([&] {
        return stepsLogged(game.logText(), "loaded: ", "slot_1.json") >= 0;
    })) << game.logText();
    EXPECT_EQ(stepsLogged(game.logText(), "loaded: ", "slot_1.json"),
              stepsLogged(game.logText(), "saved: ", "slot_1.json"));
    ASSERT_TRUE(game.waitForPrompt(GameWindow::kPlaying)) << game.logText();

    // MOVE RIGHT onto D through the keyboard page, then walk with D: the settings file keeps the
    // key and the quick save's input log holds steps with right held.
    game.tap({"Escape"});
    ASSERT_TRUE(game.waitForPrompt(GameWindow::kPaused)) << game.logText();
    game.tap({"Down", "Down", "Down", "Return", "Down", "Down", "Down", "Down", "Down", "Return",
              "Down", "Return", "d"});
    EXPECT_TRUE(waitFor([&] {
        std::ifstream in(user / "settings.json");
        const auto doc = nlohmann::json::parse(in, nullptr, false);
        return !doc.is_discarded() && doc["keys"].value("move_right", "") == "D";
    })) << game.logText();
    game.tap({"Escape", "Escape", "Escape"});
    ASSERT_TRUE(game.waitForPrompt(GameWindow::kPlaying)) << game.logText();
    game.press("d", 1.5);
    fs::remove(user / "quicksave.json");
    game.tap({"F5"});
    ASSERT_TRUE(waitFor([&] { return fs::exists(user / "quicksave.json"); })) << game.logText();
    EXPECT_TRUE(holdsRight(testing_support::readTextFile(user / "quicksave.json")));

    const int status = game.finish();
    EXPECT_TRUE(WIFEXITED(status)) << game.logText();

    // The one screenshot: the settings page over the dimmed opening bubble, as the golden
    // picture holds it (the game stands still while the bubble is open).
    ASSERT_TRUE(fs::is_directory(user / "screenshots")) << game.logText();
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

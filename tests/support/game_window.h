#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "support/test_support.h"

namespace testing_support {

// Polls the condition every 100 ms until it holds or the limit passes; the last answer.
bool waitFor(const std::function<bool()>& condition,
             std::chrono::milliseconds limit = std::chrono::milliseconds(8000));

// The real game in a window on an Xvfb of its own (so a parallel test's window cannot take its
// keys), with a fresh per-user folder, driven by synthetic keys through xdotool.
class GameWindow {
  public:
    // Why the game cannot be driven by keys here, for the test's skip message; empty when it
    // can. It needs Xvfb and xdotool, and a build without the sanitizers: under them the game runs
    // too slowly for held keys to land on the frames a test expects.
    static std::string unavailable();

    // Starts the display and the game and focuses its window; `error()` says what failed.
    GameWindow();
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    const std::string& error() const { return error_; }
    std::filesystem::path userFolder() const { return tmp_ / "xdg/Wobbert/Klatterby"; }
    std::string logText() const;

    // The game reads the keyboard once a frame, so a key is held for a few frames, but not for
    // the 18 after which the menu repeats a held direction. One xdotool process presses and lets
    // go, so a slow start of a second one cannot stretch the hold.
    void press(const std::string& key, double hold = 0.15);

    // Ends the game (SIGTERM) and returns its wait status.
    int finish();

  private:
    bool run(const std::string& command) const;

    PrivateDisplay display_;
    TempDir tmp_;
    int pid_ = -1;
    std::string error_;
};

}  // namespace testing_support

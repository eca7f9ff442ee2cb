#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace testing_support {

// Polls the condition every 20 ms until it holds or the limit passes; the last answer. The limit
// only matters when something is wrong, so it is generous for a loaded machine.
bool waitFor(const std::function<bool()>& condition,
             std::chrono::milliseconds limit = std::chrono::seconds(30));

// The real game in a window on an Xvfb of its own (so a parallel test's window cannot take its
// keys), with a fresh per-user folder, driven by synthetic keys through xdotool.
//
// The game logs what it waits for from the player whenever that changes (the prompts below), so a
// test presses a key when it counts instead of sleeping for long enough: a press while a speech
// bubble is still holding, or before the title takes fire, does nothing.
class GameWindow {
  public:
    static constexpr const char* kTitle = "title: waiting for fire";
    static constexpr const char* kBubble = "speech bubble: waiting for fire";
    static constexpr const char* kPlaying = "playing";
    static constexpr const char* kPaused = "paused";

    // Why the game cannot be driven by keys here, for the test's skip message; empty when it
    // can. It needs Xvfb and xdotool, and a build without the sanitizers: under them the game runs
    // too slowly for held keys to land on the frames a test expects.
    static std::string unavailable();

    // Starts the display and the game, focuses its window and waits until the title takes fire;
    // `error()` says what failed.
    GameWindow();
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    const std::string& error() const { return error_; }
    std::filesystem::path userFolder() const { return tmp_ / "xdg/Wobbert/Klatterby"; }
    std::string logText() const;

    // Holds the key for a few frames. A key the game reads from the keyboard state once a frame
    // (play, fire) needs the hold; one xdotool process presses and lets go, so that a slow start
    // of a second one cannot stretch it.
    void press(const std::string& key, double hold = 0.15);
    // Taps the keys one after another in one xdotool process. For the menu, which acts on each
    // key's press event in order, however many come within one frame; each is let go long before
    // the menu repeats a held direction.
    void tap(const std::vector<std::string>& keys);

    // The next prompt the game logs after those already waited for; empty when none comes within
    // the limit.
    std::string nextPrompt(std::chrono::milliseconds limit = std::chrono::seconds(30));
    // Waits until the game logs this prompt, passing over any others before it.
    bool waitForPrompt(const std::string& prompt);
    // Presses the key and returns the prompt that follows. When none comes for a while the press
    // is taken as lost (a frame stalled for the whole hold, so the game never saw the key held)
    // and made again.
    std::string pressForNextPrompt(const std::string& key, double hold = 0.2);
    // From the title into a new game: true once the play keys count.
    bool startNewGame();
    // Closes the speech bubbles that open from here on, each as soon as fire counts; true once
    // the play keys count.
    bool closeBubbles();

    // Ends the game (SIGTERM) and returns its wait status.
    int finish();

  private:
    bool run(const std::string& command) const;

    PrivateDisplay display_;
    TempDir tmp_;
    int pid_ = -1;
    std::string error_;
    std::size_t promptsRead_ = 0;  // log bytes whose prompts were waited for
};

}  // namespace testing_support

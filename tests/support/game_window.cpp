/*
 * Runs the real game in a temporary folder on an Xvfb display for end-to-end tests. It sends keys
 * with xdotool and follows progress by reading known "[info] " prompt lines from the game's log
 * file. The constructor spawns the game through a shell, waits for a focused window and then for
 * the title prompt; error_ records the first step that failed. nextPrompt keeps a read offset into
 * the log so each line is consumed once, and the press and wait helpers build on it. The
 * destructor terminates and reaps the game if finish() has not done so.
 */
#include "support/game_window.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <thread>

// posix_spawn is given this so the shell inherits the test's environment.
extern char** environ;

namespace testing_support {

namespace {

// Every prompt the game logs, whether a test waits for it or not.
const char* const kPrompts[] = {GameWindow::kTitle, GameWindow::kBubble, GameWindow::kPlaying,
                                GameWindow::kPaused, "end screen: waiting for fire"};

}  // namespace

// Polls every 20 ms and checks once more after the deadline, so a zero limit still checks once.
bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return condition();
}

// Returns an empty string when the window tests can run, and otherwise the reason to skip them.
std::string GameWindow::unavailable() {
#if defined(__SANITIZE_ADDRESS__)
    return "key timing is not reliable under the sanitizers";
#else
    if (std::system("command -v xdotool >/dev/null 2>&1 && command -v Xvfb >/dev/null 2>&1") != 0) {
        return "needs Xvfb and xdotool";
    }
    return {};
#endif
}

GameWindow::GameWindow() {
    if (display_.name().empty()) {
        error_ = "Xvfb did not start";
        return;
    }
    // `exec` replaces the shell with the game, so pid_ is the game's own process and finish's
    // SIGTERM reaches it. All output goes to log.txt, which nextPrompt reads.
    const std::string command = "cd " + tmp_.path().string() + " && DISPLAY=" + display_.name() +
                                " XDG_DATA_HOME=" + (tmp_ / "xdg").string() +
                                " SDL_AUDIODRIVER=dummy exec " + programPath().string() +
                                " --windowed --quit-after-frames 100000 >" +
                                (tmp_ / "log.txt").string() + " 2>&1";
    pid_t pid = 0;
    const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
        error_ = "cannot start the game";
        return;
    }
    pid_ = pid;
    // Keys go to the focused window, so the window must be mapped and hold the focus first.
    if (!run("timeout 30 xdotool search --sync --onlyvisible --name '^Klatterby$' windowfocus "
             "--sync >/dev/null 2>&1")) {
        error_ = "no focused window: " + logText();
        return;
    }
    // The first prompt logged must be the title. Any other prompt, or none within the limit, sets
    // error_.
    if (nextPrompt() != kTitle) error_ = "the title never took fire: " + logText();
}

GameWindow::~GameWindow() {
    if (pid_ > 0) finish();
}

std::string GameWindow::logText() const {
    return readTextFile(tmp_ / "log.txt");
}

// DISPLAY is prefixed so each command talks to this Xvfb. The call succeeds only on exit status 0.
bool GameWindow::run(const std::string& command) const {
    const std::string line = "DISPLAY=" + display_.name() + " " + command;
    return std::system(line.c_str()) == 0;
}

void GameWindow::press(const std::string& key, double hold) {
    const std::string command =
        "xdotool keydown " + key + " sleep " + std::to_string(hold) + " keyup " + key;
    if (!run(command)) ADD_FAILURE() << "failed: " << command;
}

// All keys go in one xdotool call, in order, each held for 0.04 s.
void GameWindow::tap(const std::vector<std::string>& keys) {
    std::string command = "xdotool";
    for (const std::string& key : keys) command += " keydown " + key + " sleep 0.04 keyup " + key;
    if (!run(command)) ADD_FAILURE() << "failed: " << command;
}

std::string GameWindow::nextPrompt(std::chrono::milliseconds limit) {
    std::string found;
    waitFor(
        [&] {
            const std::string text = logText();
            // Whole lines only: the game may be writing the last one.
            std::size_t end = 0;
            // promptsRead_ moves past every complete line whether it matches or not. A partial
            // last line is read again on the next poll. The loop returns on the first match,
            // leaving later lines for the next call.
            while ((end = text.find('\n', promptsRead_)) != std::string::npos) {
                const std::string line = text.substr(promptsRead_, end - promptsRead_);
                promptsRead_ = end + 1;
                for (const char* prompt : kPrompts) {
                    if (line == std::string("[info] ") + prompt) {
                        found = prompt;
                        return true;
                    }
                }
            }
            return false;
        },
        limit);
    return found;
}

// Other prompts are skipped, and all waits share one 30-second deadline.
bool GameWindow::waitForPrompt(const std::string& prompt) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        const std::string next = nextPrompt(left);
        if (next.empty()) return false;
        if (next == prompt) return true;
    }
}

// A key can be missed, so the press is retried up to three times with an 8-second wait each; an
// empty result means no prompt appeared.
std::string GameWindow::pressForNextPrompt(const std::string& key, double hold) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        press(key, hold);
        const std::string next = nextPrompt(std::chrono::seconds(8));
        if (!next.empty()) return next;
    }
    return {};
}

bool GameWindow::startNewGame() {
    return pressForNextPrompt("space") == kPlaying;
}

// At most 20 bubbles are closed. This succeeds only if the prompt that follows is kPlaying.
bool GameWindow::closeBubbles() {
    std::string prompt = nextPrompt();
    for (int closed = 0; prompt == kBubble && closed < 20; ++closed) {
        prompt = pressForNextPrompt("space");
    }
    return prompt == kPlaying;
}

// Returns the waitpid status, or -1 if no game is running. Resetting pid_ keeps the destructor
// from signalling again.
int GameWindow::finish() {
    if (pid_ <= 0) return -1;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
}

}  // namespace testing_support

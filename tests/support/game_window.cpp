#include "support/game_window.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <thread>

extern char** environ;

namespace testing_support {

bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return condition();
}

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
    if (!waitFor([&] { return run("xdotool search --name '^Klatterby$' >/dev/null 2>&1"); })) {
        error_ = "no window: " + logText();
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    if (!run("xdotool search --name '^Klatterby$' windowfocus")) error_ = "cannot focus the window";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

GameWindow::~GameWindow() {
    if (pid_ > 0) finish();
}

std::string GameWindow::logText() const {
    return readTextFile(tmp_ / "log.txt");
}

bool GameWindow::run(const std::string& command) const {
    const std::string line = "DISPLAY=" + display_.name() + " " + command;
    return std::system(line.c_str()) == 0;
}

void GameWindow::press(const std::string& key, double hold) {
    const std::string command = "xdotool keydown " + key + " sleep " + std::to_string(hold) +
                                " keyup " + key + " && sleep 0.25";
    if (!run(command)) ADD_FAILURE() << "failed: " << command;
}

int GameWindow::finish() {
    if (pid_ <= 0) return -1;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
}

}  // namespace testing_support

// The game and the viewer as a user starts them: the real program, a real (virtual) display.
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::programPath;
using testing_support::runProgram;
using testing_support::TempDir;

// True only when DISPLAY is set and not empty; an empty value counts as no display.
bool haveDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && display[0] != '\0';
}

TEST(PlayMode, PresentsAHundredFramesWithOpenGl) {
    if (!haveDisplay()) GTEST_SKIP() << "needs an X display (the test command provides Xvfb)";
    // The program runs in a fresh, empty temporary working folder.
    TempDir cwd;
    auto result = runProgram(programPath(), {"--quit-after-frames", "100"}, cwd.path(),
                             {{"SDL_VIDEODRIVER", "x11"}});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find("[info] presented 100 frames\n"), std::string::npos) << result.err;
    // With the x11 driver the log must never mention plain scaling, so this run is expected to
    // present through OpenGL.
    EXPECT_EQ(result.err.find("plain scaling"), std::string::npos) << result.err;
}

TEST(PlayMode, PresentsAHundredFramesWithoutOpenGl) {
    TempDir cwd;
    // The dummy video driver needs no display, so unlike the OpenGL test this one never skips; it
    // also passes --windowed.
    auto result = runProgram(programPath(), {"--quit-after-frames", "100", "--windowed"},
                             cwd.path(), {{"SDL_VIDEODRIVER", "dummy"}});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find("[info] presented 100 frames\n"), std::string::npos) << result.err;
}

TEST(PlayMode, ViewerShowsRooms) {
    TempDir cwd;
    // The viewer stops after 5 frames and logs the same presented-frames line as play mode.
    auto result = runProgram(programPath(), {"--viewer", "--quit-after-frames", "5"}, cwd.path(),
                             {{"SDL_VIDEODRIVER", "dummy"}});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find("[info] presented 5 frames\n"), std::string::npos) << result.err;
}

// A data folder like the shipped one with one file taken away.
fs::path dataWithout(const TempDir& tmp, const std::string& missing) {
    // Copies the whole source data tree into tmp/data and then removes the one relative path; the
    // copy lasts as long as tmp.
    const fs::path root = tmp / "data";
    fs::copy(testing_support::sourceDir() / "data", root, fs::copy_options::recursive);
    fs::remove(root / missing);
    return root;
}

TEST(PlayMode, StartUpFailuresExitOneWithTheLoadersMessage) {
    struct Case {
        const char* missing;
        const char* message;
    };
    // Each case names a file to remove and a part of the loader's message that must appear on
    // stderr.
    const Case cases[] = {
        {"assets/UI/frame_transparent.png", "frame_transparent.png"},
        {"assets/graphics/sprites/wobbert.png", "wobbert.png"},
    };
    for (const Case& c : cases) {
        TempDir tmp;
        const fs::path root = dataWithout(tmp, c.missing);
        // No display driver at all: the start must fail before SDL is ever asked for a window.
        auto result =
            runProgram(programPath(), {"--data", root.string(), "--quit-after-frames", "5"},
                       tmp.path(), {{"SDL_VIDEODRIVER", "no-such-driver"}});
        EXPECT_EQ(result.exitCode, 1) << c.missing;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        // No SDL_ text may appear, so the failure must come from loading the data and not from the
        // unknown video driver.
        EXPECT_EQ(result.err.find("SDL_"), std::string::npos) << result.err;
        EXPECT_EQ(result.err.find("presented"), std::string::npos) << result.err;
    }
}

}  // namespace

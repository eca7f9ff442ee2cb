// The CRT test mode as a developer runs it: the real program on a game picture, with each of the
// ways SDL can reach (or not reach) OpenGL.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "gfx/core/png.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::fixturesDir;
using testing_support::programPath;
using testing_support::runProgram;
using testing_support::sourceDir;
using testing_support::TempDir;

testing_support::RunResult runCrtTest(const TempDir& cwd, const std::string& driver,
                                      const fs::path& picture = fixturesDir() /
                                                                "video/first_room.png",
                                      std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"--data",     (sourceDir() / "data").string(),
                                     "--crt-test", picture.string(),
                                     "--out",      "crt/out"};
    args.insert(args.end(), more.begin(), more.end());
    return runProgram(programPath(), args, cwd.path(), {{"SDL_VIDEODRIVER", driver}});
}

// All four sizes pass, with a verdict line and three pictures at the size each.
void expectFourPasses(const TempDir& cwd, const testing_support::RunResult& result) {
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const char* sizes[] = {"1044x720", "1566x1080", "696x480", "1000x690"};
    std::size_t from = 0;
    for (const char* size : sizes) {
        const std::string line = std::string("[info] crt ") + size + ": max channel difference ";
        const std::size_t at = result.err.find(line, from);
        ASSERT_NE(at, std::string::npos) << size << " missing or out of order:\n" << result.err;
        const std::size_t end = result.err.find('\n', at);
        EXPECT_EQ(result.err.substr(end - 6, 6), ": PASS") << result.err.substr(at, end - at);
        from = end;
        for (const char* stem : {"crt_gpu_", "crt_ref_", "sharp_"}) {
            EXPECT_TRUE(fs::exists(cwd / "crt/out" / (stem + std::string(size) + ".png")))
                << stem << size;
        }
    }
    const auto gpu = gfx::loadRgbaPng(cwd / "crt/out/crt_gpu_1566x1080.png");
    ASSERT_TRUE(gpu.has_value());
    EXPECT_EQ(gpu->width, 1566);
    EXPECT_EQ(gpu->height, 1080);
    EXPECT_EQ(result.err.find("[error]"), std::string::npos) << result.err;
}

TEST(CrtMode, PassesAtFourSizesWithoutX) {
    TempDir cwd;
    // The CRT test comes first in the dispatch: a room number given as well is not rendered.
    expectFourPasses(cwd, runCrtTest(cwd, "offscreen", fixturesDir() / "video/first_room.png",
                                     {"--render-room", "3"}));
}

TEST(CrtMode, PassesAtFourSizesOnX) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0') {
        GTEST_SKIP() << "needs an X display (the test command provides Xvfb)";
    }
    TempDir cwd;
    expectFourPasses(cwd, runCrtTest(cwd, "x11"));
}

TEST(CrtMode, WithoutOpenGlSaysSoAndFails) {
    TempDir cwd;
    const auto result = runCrtTest(cwd, "dummy");
    EXPECT_EQ(result.exitCode, 1);
    // The one log line (a sanitizer build may add its leak summary below it).
    const std::string line = "[error] crt test: no OpenGL 3.2\n";
    EXPECT_EQ(result.err.substr(0, line.size()), line) << result.err;
    EXPECT_EQ(result.err.find('[', line.size()), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(fs::is_empty(cwd / "crt/out"));
}

TEST(CrtMode, UnreadablePictureFailsNamingIt) {
    TempDir cwd;
    const auto result = runCrtTest(cwd, "offscreen", cwd / "no_such.png");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("no_such.png"), std::string::npos) << result.err;
    EXPECT_FALSE(fs::exists(cwd / "crt/out"));
}

}  // namespace

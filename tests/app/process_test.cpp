// Runs the real program and checks what a user sees: output, messages and exit codes.
#include <gtest/gtest.h>

#include "app/version.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::programPath;
using testing_support::runProgram;
using testing_support::TempDir;

TEST(Program, VersionFirstWinsWhateverFollows) {
    auto result = runProgram(programPath(), {"--version", "--no-such-option"});
    std::string line = "Klatterby (DOS remake) ";
    line += app::kVersion;
    line += '\n';
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, line);
}

TEST(Program, HelpGoesToStandardOutputWithExitZero) {
    for (const char* flag : {"--help", "-h"}) {
        auto result = runProgram(programPath(), {flag, "--no-such-option"});
        EXPECT_EQ(result.exitCode, 0) << flag;
        EXPECT_EQ(result.out.rfind("Usage: klatterby", 0), 0u) << flag;
        EXPECT_NE(result.out.find("--data DIR"), std::string::npos) << flag;
        EXPECT_EQ(result.err, "") << flag;
    }
}

TEST(Program, UnknownArgumentBeforeVersionIsExitTwoAndSilentOnStdout) {
    auto result = runProgram(programPath(), {"--bogus", "--version"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "[error] unknown argument --bogus\n");
}

TEST(Program, RenderRoomAsLastArgumentIsRoomZeroAndNeedsOut) {
    TempDir cwd;
    auto result = runProgram(programPath(), {"--render-room"}, cwd.path());
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.err, "[error] --render-room needs --out FILE\n");
}

TEST(Program, DataFolderWithoutTilesIsNamedAsTyped) {
    TempDir tmp;
    fs::create_directories(tmp / "empty");
    auto result = runProgram(programPath(), {"--data", "empty", "--render-room", "0"}, tmp.path());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "[error] empty does not contain assets/graphics/tiles.json\n");
}

TEST(Program, UsesTheEmbeddedPackWhenNoDataFolderIsAbove) {
    // A copy of the program in a folder with no data above it, run from there too.
    TempDir tmp;
    fs::create_directories(tmp / "bin");
    fs::copy_file(programPath(), tmp / "bin/klatterby");
    auto result = runProgram(tmp / "bin/klatterby", {"--render-room", "3"}, tmp / "bin");
    // The whole game data loaded from the pack, so the mode itself was reached.
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.err, "[error] --render-room needs --out FILE\n");
}

}  // namespace

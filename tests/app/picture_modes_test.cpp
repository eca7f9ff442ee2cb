// The picture tool modes run from the command line on the project's data.
#include <gtest/gtest.h>

#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::programPath;
using testing_support::runProgram;
using testing_support::sourceDir;
using testing_support::TempDir;

// Prepends --data and the source tree's data folder to the mode's own arguments, so every run
// below reads the project's data while the mode flags keep their order after it.
std::vector<std::string> withData(std::vector<std::string> args) {
    args.insert(args.begin(), {"--data", (sourceDir() / "data").string()});
    return args;
}

TEST(PictureModes, RenderRoomWritesOneFileOrNamesTheMissingRoom) {
    TempDir tmp;
    auto result =
        runProgram(programPath(), withData({"--render-room", "3", "--out", "r.png"}), tmp.path());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(fs::exists(tmp / "r.png"));

    // A room number past the data's rooms must exit with 1, print one error line on stderr and
    // leave no output file behind.
    result =
        runProgram(programPath(), withData({"--render-room", "999", "--out", "x.png"}), tmp.path());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "[error] no room 999\n");
    EXPECT_FALSE(fs::exists(tmp / "x.png"));
}

TEST(PictureModes, GoldensAndScreens) {
    TempDir tmp;
    auto result = runProgram(programPath(), withData({"--render-goldens", "goldens"}), tmp.path());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(fs::exists(tmp / "goldens/room_00.png"));
    // The goldens mode writes room_00 into the named folder, but room_75 must not be among its
    // pictures.
    EXPECT_FALSE(fs::exists(tmp / "goldens/room_75.png"));

    // The screens go to a nested relative folder, a/b, under the empty working folder, so the mode
    // has to create both levels.
    result = runProgram(programPath(), withData({"--render-screens", "a/b"}), tmp.path());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    for (const char* name : {"title.png", "ending.png", "game_over.png"}) {
        EXPECT_TRUE(fs::exists(tmp / "a/b" / name)) << name;
    }
}

}  // namespace

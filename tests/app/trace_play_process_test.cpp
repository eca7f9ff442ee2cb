// "--replay" and "--play-script" as a developer runs them: the real program on the shipped data.
#include <gtest/gtest.h>

#include "support/test_support.h"

namespace {

using testing_support::TempDir;

// Each case runs the built program in the temporary folder, with --data pointing at the shipped
// data folder, and checks the exit code, all of stderr and an empty stdout.
TEST(TraceAndPlayModes, ExitCodesAndMessagesOfTheProgram) {
    TempDir tmp;
    // One state record and a zero-filled dgroup.bin let --replay trace get past the missing
    // state.jsonl error and reach the actor check.
    testing_support::writeText(tmp / "trace/state.jsonl",
                               "{\"step\": 0, \"room\": 2, \"pstate\": 1}\n");
    testing_support::writeBytes(tmp / "trace/dgroup.bin", std::vector<std::uint8_t>(38880, 0));
    testing_support::writeText(tmp / "walk.txt", "0-20 right\n");
    testing_support::writeText(tmp / "bad.txt", "0-20 rihgt\n");
    const struct {
        std::vector<std::string> args;
        int code;
        std::string err;
    } cases[] = {
        {{"--replay", "missing"},
         2,
         "[error] missing: no state.jsonl (record it with tools/re/record_traces.py)\n"},
        // The content pack's world has more actors than the DOS game's table.
        {{"--replay", "trace", "--frames"},
         2,
         "[error] trace: the world's actors (30) do not fit in the DOS game's table of 9\n"},
        {{"--play-script", "bad.txt"},
         1,
         "[error] bad.txt:1: unknown word 'rihgt' (up, down, left, right, space, fire, esc, "
         "enter, start, f5, f8)\n"},
        {{"--play-script", "walk.txt", "--capture-at", "20", "--out", "play"},
         0,
         "[info] played 21 ticks\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--data",
                                         (testing_support::sourceDir() / "data").string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const testing_support::RunResult r =
            testing_support::runProgram(testing_support::programPath(), args, tmp.path());
        // The second argument names the case in failure messages.
        EXPECT_EQ(r.exitCode, c.code) << c.args[1] << r.err;
        EXPECT_EQ(r.err, c.err) << c.args[1];
        EXPECT_EQ(r.out, "") << c.args[1];
    }
    // --capture-at 20 writes frame 20 into the --out folder; the script's ticks 0 to 20 are the 21
    // ticks logged.
    EXPECT_TRUE(std::filesystem::exists(tmp / "play/frame_00020.png"));
    EXPECT_EQ(testing_support::readTextFile(tmp / "play/music.txt"),
              "0 tune 2\n0 tick\n0 tune 6\n");
}

}  // namespace

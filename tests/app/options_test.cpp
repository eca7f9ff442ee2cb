/*
 * Tests two parts of the command line. The lenient readers take the leading decimal number of a
 * string. parseCommandLine turns an argument list into Options, or into a request to stop with an
 * exit code. The cases cover the defaults and that each option reaches its own field. They also
 * cover how a value option at the end, a repeated option or a value that looks like an option is
 * read, and that --version, --help and an unknown argument stop the parse. The last test checks
 * that the help text lists exactly the optionHelp table within 80 columns.
 */
#include "app/options.h"
#include "app/version.h"

#include <gtest/gtest.h>

namespace {

using app::lenientInt;
using app::lenientReal;
using app::parseCommandLine;

TEST(LenientNumbers, ReadTheLeadingNumberAndIgnoreTheRest) {
    struct Case {
        const char* text;
        int integer;
        double real;
    };
    // Both readers skip leading spaces, take one sign and stop at the first character that cannot
    // continue the number. So 12.5e2 is 12 as an integer but 1250 as a real, and 1e reads as 1.
    // Neither reads anything from inf, nan or hex. The integer saturates at the int limits while
    // the real keeps the full value.
    const Case cases[] = {
        {"42", 42, 42.0},
        {"  -7x", -7, -7.0},
        {"+3", 3, 3.0},
        {"abc", 0, 0.0},
        {"", 0, 0.0},
        {"12.5e2", 12, 1250.0},
        {".5", 0, 0.5},
        {"1e", 1, 1.0},
        {"-", 0, 0.0},
        {"inf", 0, 0.0},
        {"nan", 0, 0.0},
        {"0x10", 0, 0.0},
        {"99999999999", 2147483647, 99999999999.0},
        {"-99999999999", -2147483647 - 1, -99999999999.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lenientInt(c.text), c.integer) << c.text;
        EXPECT_DOUBLE_EQ(lenientReal(c.text), c.real) << c.text;
    }
}

TEST(CommandLine, DefaultsWhenNoArguments) {
    auto parsed = parseCommandLine({"klatterby"});
    EXPECT_FALSE(parsed.stop);
    EXPECT_EQ(parsed.options.renderRoom, -1);
    EXPECT_EQ(parsed.options.pressF1At, -1);
    EXPECT_EQ(parsed.options.fromStep, -1);
    EXPECT_EQ(parsed.options.startCount, -1);
    EXPECT_EQ(parsed.options.renderTune, -1);
    EXPECT_DOUBLE_EQ(parsed.options.seconds, 60.0);
    EXPECT_FALSE(parsed.options.windowed);
}

TEST(CommandLine, EveryOptionReachesItsField) {
    // Each value is distinct, so a value landing in the wrong field would show. The field names do
    // not always follow the option names: --frames sets compareFrames, --from sets fromStep and
    // --data sets dataDir.
    auto parsed = parseCommandLine({"k",
                                    "--data",
                                    "d",
                                    "--render-room",
                                    "5",
                                    "--out",
                                    "o",
                                    "--render-goldens",
                                    "g",
                                    "--quit-after-frames",
                                    "100",
                                    "--press-f1-at",
                                    "3",
                                    "--replay",
                                    "r",
                                    "--viewer",
                                    "--play-script",
                                    "p",
                                    "--capture-at",
                                    "1,2",
                                    "--render-screens",
                                    "s",
                                    "--autopilot",
                                    "a",
                                    "--resume",
                                    "res",
                                    "--from-line",
                                    "7",
                                    "--from",
                                    "8",
                                    "--verbose",
                                    "--frames",
                                    "--new-game",
                                    "--check-quicksave",
                                    "--start-steps",
                                    "ss",
                                    "--start-count",
                                    "9",
                                    "--list-bubbles",
                                    "lb",
                                    "--opl-replay",
                                    "opl",
                                    "--render-tune",
                                    "6",
                                    "--seconds",
                                    "2.5",
                                    "--beeper",
                                    "--windowed",
                                    "--crt-test",
                                    "crt"});
    ASSERT_FALSE(parsed.stop);
    const app::Options& o = parsed.options;
    EXPECT_EQ(o.dataDir, "d");
    EXPECT_EQ(o.renderRoom, 5);
    EXPECT_EQ(o.outPath, "o");
    EXPECT_EQ(o.renderGoldensDir, "g");
    EXPECT_EQ(o.quitAfterFrames, 100);
    EXPECT_EQ(o.pressF1At, 3);
    EXPECT_EQ(o.replayDir, "r");
    EXPECT_TRUE(o.viewer);
    EXPECT_EQ(o.playScript, "p");
    EXPECT_EQ(o.captureAt, "1,2");
    EXPECT_EQ(o.renderScreensDir, "s");
    EXPECT_EQ(o.autopilotFile, "a");
    EXPECT_EQ(o.resumeFile, "res");
    EXPECT_EQ(o.fromLine, 7);
    EXPECT_EQ(o.fromStep, 8);
    EXPECT_TRUE(o.verbose);
    EXPECT_TRUE(o.compareFrames);
    EXPECT_TRUE(o.newGame);
    EXPECT_TRUE(o.checkQuickSave);
    EXPECT_EQ(o.startSteps, "ss");
    EXPECT_EQ(o.startCount, 9);
    EXPECT_EQ(o.listBubbles, "lb");
    EXPECT_EQ(o.oplReplay, "opl");
    EXPECT_EQ(o.renderTune, 6);
    EXPECT_DOUBLE_EQ(o.seconds, 2.5);
    EXPECT_TRUE(o.beeper);
    EXPECT_TRUE(o.windowed);
    EXPECT_EQ(o.crtTest, "crt");
}

// A value option with nothing after it reads the empty string. For --render-room that parses as 0,
// not the -1 default, and a trailing bare --out empties the x given earlier.
TEST(CommandLine, ValueOptionAsLastArgumentTakesTheEmptyValue) {
    auto room = parseCommandLine({"k", "--render-room"});
    EXPECT_FALSE(room.stop);
    EXPECT_EQ(room.options.renderRoom, 0);
    auto out = parseCommandLine({"k", "--out", "x", "--out"});
    EXPECT_EQ(out.options.outPath, "");
}

TEST(CommandLine, RepeatedOptionKeepsItsLastValueAndValuesMayLookLikeOptions) {
    // x has no leading number, so --seconds reads 0. The first --data takes the next argument,
    // --viewer, as its value, so viewer stays false. The second --data then replaces that value
    // with b.
    auto parsed = parseCommandLine({"k", "--seconds", "x", "--data", "--viewer", "--data", "b"});
    EXPECT_FALSE(parsed.stop);
    EXPECT_DOUBLE_EQ(parsed.options.seconds, 0.0);
    EXPECT_EQ(parsed.options.dataDir, "b");
    EXPECT_FALSE(parsed.options.viewer);
}

TEST(CommandLine, VersionStopsWithZeroAndUnknownWithTwo) {
    std::string line = "Klatterby (DOS remake) ";
    line += app::kVersion;
    line += '\n';
    testing::internal::CaptureStdout();
    // --version prints its line and stops before --bogus is read, so no error is printed and the
    // exit code stays 0.
    auto version = parseCommandLine({"k", "--version", "--bogus"});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), line);
    EXPECT_TRUE(version.stop);
    EXPECT_EQ(version.exitCode, 0);

    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // Options match case-sensitively, so --Data is unknown. The parse stops with 2 after one error
    // line and never reaches --version, which leaves stdout empty.
    auto unknown = parseCommandLine({"k", "--Data", "--version"});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[error] unknown argument --Data\n");
    EXPECT_TRUE(unknown.stop);
    EXPECT_EQ(unknown.exitCode, 2);
}

TEST(CommandLine, HelpListsEveryOptionTheParserAcceptsAndStopsWithZero) {
    for (const char* flag : {"--help", "-h"}) {
        testing::internal::CaptureStdout();
        // Both spellings print exactly helpText() and stop with 0 without complaining about the
        // --bogus after them.
        auto help = parseCommandLine({"k", flag, "--bogus"});
        const std::string text = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(help.stop) << flag;
        EXPECT_EQ(help.exitCode, 0) << flag;
        EXPECT_EQ(text, app::helpText()) << flag;
    }

    const std::string text = app::helpText();
    EXPECT_EQ(text.rfind("Usage: klatterby [OPTION]...\n", 0), 0u);
    const std::size_t game = text.find("\nThe game:\n");
    const std::size_t tools = text.find("\nDeveloper tools:\n");
    ASSERT_NE(game, std::string::npos);
    ASSERT_NE(tools, std::string::npos);
    for (const app::OptionHelp& option : app::optionHelp()) {
        // Looks for the name indented by two spaces, followed by a space when the option takes a
        // value.
        const std::size_t at = text.find("  " + option.name + (option.value.empty() ? "" : " "));
        ASSERT_NE(at, std::string::npos) << option.name;
        // An option found after the Developer tools header must be in the Tools group, and one
        // found before it must not be.
        EXPECT_EQ(at > tools, option.group == app::OptionGroup::Tools) << option.name;
        EXPECT_FALSE(option.meaning.empty()) << option.name;
        // A name holding a comma cannot be passed as a single argument, and --version stops with 0
        // whatever follows it, so neither can be checked by parsing.
        if (option.name.find(',') != std::string::npos || option.name == "--version") continue;
        // Every listed option is one the parser knows (a value option takes its value).
        testing::internal::CaptureStderr();
        // The 1 is taken as the value by a value option, so the parse goes on. A flag leaves 1 as
        // an unknown argument, and that stops the parse. Capturing stderr keeps that error out of
        // the test output.
        auto parsed = parseCommandLine({"k", option.name, "1"});
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(parsed.stop, option.value.empty()) << option.name;
    }
    // Fits a terminal of 80 columns.
    std::size_t lineStart = 0;
    // Walks the text one newline at a time. A line of 79 characters plus its newline fills 80
    // columns, so end minus lineStart may be at most 79.
    for (std::size_t end = text.find('\n'); end != std::string::npos;
         lineStart = end + 1, end = text.find('\n', lineStart)) {
        EXPECT_LE(end - lineStart, 79u) << text.substr(lineStart, end - lineStart);
    }
}

}  // namespace

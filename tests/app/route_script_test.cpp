// The route-script language: key sets, condition lists and command lines, with every error.
#include <gtest/gtest.h>

#include "app/tools/route_script.h"
#include "support/test_support.h"

namespace {

using app::parseConditions;
using app::parseKeys;
using app::parseRouteLine;
using app::RouteKind;

// Each key name is one bit, and a plus sign ORs them: left+fire is 0x04 | 0x10 = 0x14, and none
// adds nothing. Names are lower case only. An empty part, a space or an unknown name refuses the
// whole set.
TEST(RouteKeys, NamesJoinedByPlus) {
    const struct {
        const char* text;
        int keys;  // -1: invalid
    } cases[] = {
        {"up", 0x01},       {"down", 0x02},      {"left", 0x04}, {"right", 0x08},
        {"fire", 0x10},     {"space", 0x10},     {"none", 0x00}, {"left+fire", 0x14},
        {"up+right", 0x09}, {"none+left", 0x04}, {"jump", -1},   {"left+", -1},
        {"", -1},           {"left+jump", -1},   {"Left", -1},   {"left fire", -1},
    };
    // A negative expected value marks text that must give an empty optional.
    for (const auto& c : cases) {
        const auto keys = parseKeys(c.text);
        if (c.keys < 0) {
            EXPECT_FALSE(keys) << c.text;
        } else {
            // ASSERT stops the test before *keys is read from an empty optional.
            ASSERT_TRUE(keys) << c.text;
            EXPECT_EQ(*keys, c.keys) << c.text;
        }
    }
}

// Each value is read in the base its prefix gives: 0x10 is 16, 010 is octal 8 and 0X1f is 31. A
// minus sign is kept, as in -2. A leading ! sets negate, and a bare name has an empty operator and
// the value 0.
TEST(RouteConditions, WordsWithOperatorsAndValuesInAutomaticBase) {
    const struct {
        const char* text;
        const char* name;
        const char* op;
        int value;
        bool negate;
    } cases[] = {
        {"x>=0x10", "x", ">=", 16, false},
        {"x=010", "x", "=", 8, false},
        {"x<=100", "x", "<=", 100, false},
        {"room=5", "room", "=", 5, false},
        {"!ground", "ground", "", 0, true},
        {"carry", "carry", "", 0, false},
        {"y<>3", "y", "<>", 3, false},
        {"energy>-2", "energy", ">", -2, false},
        {"var12==3", "var12", "==", 3, false},
        {"!flag=7", "flag", "=", 7, true},
        {"maxloss=30", "maxloss", "=", 30, false},
        {"lifty<0X1f", "lifty", "<", 31, false},
    };
    for (const auto& c : cases) {
        const app::ConditionParse p = parseConditions(c.text);
        ASSERT_TRUE(p.ok) << c.text << ": " << p.error;
        // Each text is one word and must give exactly one condition.
        ASSERT_EQ(p.conditions.size(), 1u) << c.text;
        const app::Condition& got = p.conditions[0];
        EXPECT_EQ(got.name, c.name) << c.text;
        EXPECT_EQ(got.op, c.op) << c.text;
        EXPECT_EQ(got.value, c.value) << c.text;
        EXPECT_EQ(got.negate, c.negate) << c.text;
    }
}

// The word and is only a separator: with or without it, two words give two conditions. Each name
// here must parse alone with no operator, and var takes any run of digits.
TEST(RouteConditions, AndIsSkippedAndEveryNameIsKnown) {
    EXPECT_EQ(parseConditions("ground and stand").conditions.size(), 2u);
    EXPECT_EQ(parseConditions("ground stand").conditions.size(), 2u);
    const char* names[] = {"room",    "x",       "y",        "state", "stand",  "ground",   "carry",
                           "flag",    "energy",  "lives",    "score", "ending", "gameover", "near",
                           "touch",   "lifty",   "follower", "free",  "next",   "actorx",   "keep",
                           "lowloss", "maxloss", "var0",     "var105"};
    for (const char* name : names) EXPECT_TRUE(parseConditions(name).ok) << name;
}

// Words are split at blanks, so x >= 100 reports >= as the unknown word. A bad value is one that
// does not fit, like 99999999999, or is not a number in its base, like 08, abc or nothing. Text
// with no condition at all is refused with an empty error.
TEST(RouteConditions, RefusalsNameTheWord) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"x >= 100", "unknown condition '>='"},
        {"hight=3", "unknown condition 'hight=3'"},
        {"!jumping", "unknown condition 'jumping'"},
        {"var", "unknown condition 'var'"},
        {"var1a=2", "unknown condition 'var1a=2'"},
        {">=3", "unknown condition '>=3'"},
        {"ground and Room=2", "unknown condition 'Room=2'"},
        {"x>=abc", "bad value in condition 'x>=abc'"},
        {"x=08", "bad value in condition 'x=08'"},
        {"x>=", "bad value in condition 'x>='"},
        {"x=99999999999", "bad value in condition 'x=99999999999'"},
        {"", ""},  // no condition at all: the callers call it a bad command
        {"and", ""},
    };
    for (const auto& c : cases) {
        const app::ConditionParse p = parseConditions(c.text);
        EXPECT_FALSE(p.ok) << c.text;
        EXPECT_EQ(p.error, c.error) << c.text;
    }
}

TEST(RouteLines, EveryCommand) {
    // Every parse here must succeed. The lambda also checks that the line number and the full text
    // are kept on the command.
    auto parse = [](const char* text) {
        const app::RouteLineParse p = parseRouteLine(text, 7);
        EXPECT_TRUE(p.hasCommand) << text;
        EXPECT_EQ(p.error, "") << text;
        EXPECT_EQ(p.command.line, 7);
        EXPECT_EQ(p.command.text, text);
        return p.command;
    };
    auto c = parse("hold right for 30");
    EXPECT_EQ(c.kind, RouteKind::hold);
    EXPECT_EQ(c.keys, 0x08);
    EXPECT_EQ(c.number, 30);
    EXPECT_TRUE(c.conditions.empty());

    c = parse("hold left+fire until x<=40");
    EXPECT_EQ(c.keys, 0x14);
    // A number of -1 means no step count was given, so only the until conditions end the hold.
    EXPECT_EQ(c.number, -1);
    ASSERT_EQ(c.conditions.size(), 1u);
    EXPECT_EQ(c.conditions[0].name, "x");

    c = parse("hold left 0");
    EXPECT_EQ(c.number, 0);
    c = parse("hold up 5 9 until ground");  // the last count wins
    EXPECT_EQ(c.number, 9);
    EXPECT_EQ(c.conditions.size(), 1u);

    // wait parses as a hold with no keys.
    c = parse("wait 70");
    EXPECT_EQ(c.kind, RouteKind::hold);
    EXPECT_EQ(c.keys, 0);
    EXPECT_EQ(c.number, 70);
    c = parse("wait until !ground");
    EXPECT_EQ(c.number, -1);
    EXPECT_TRUE(c.conditions[0].negate);

    // Room numbers after via are collected in order, and the condition before via is kept apart
    // from them.
    c = parse("reach room=3 via 4 5");
    EXPECT_EQ(c.kind, RouteKind::reach);
    EXPECT_EQ(c.via, (std::vector<int>{4, 5}));
    ASSERT_EQ(c.conditions.size(), 1u);
    EXPECT_EQ(c.conditions[0].value, 3);
    c = parse("reach x>=10 keep via 2 x 7");  // the rooms end at the first word that is none
    EXPECT_EQ(c.via, (std::vector<int>{2}));
    EXPECT_EQ(c.conditions.size(), 2u);

    c = parse("pick 7 via 3 4");
    EXPECT_EQ(c.kind, RouteKind::pick);
    EXPECT_EQ(c.number, 7);
    EXPECT_EQ(c.via, (std::vector<int>{3, 4}));
    // A room number may follow the object number without the word via.
    c = parse("pick 7 12");
    EXPECT_EQ(c.via, (std::vector<int>{12}));
    c = parse("drop 2 via 1");
    EXPECT_EQ(c.kind, RouteKind::drop);
    EXPECT_EQ(c.number, 2);

    c = parse("walk 120");
    EXPECT_EQ(c.kind, RouteKind::walk);
    EXPECT_EQ(c.number, 120);
    c = parse("fire");
    EXPECT_EQ(c.kind, RouteKind::fire);
    c = parse("expect ground and stand");
    EXPECT_EQ(c.kind, RouteKind::expect);
    EXPECT_EQ(c.conditions.size(), 2u);
}

// Lines holding only blanks and tabs give no command.
TEST(RouteLines, BlankLinesHaveNoCommand) {
    EXPECT_FALSE(parseRouteLine("", 1).hasCommand);
    EXPECT_FALSE(parseRouteLine("   \t ", 1).hasCommand);
}

// Every text here still counts as a command, only one with an error. A missing count or key set
// gives the general bad command, while a word of the wrong kind is quoted. Counts above 100000 are
// refused with their value, even when an until follows.
TEST(RouteLines, EveryErrorText) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"jump 5", "unknown command 'jump'"},
        {"Hold left 5", "unknown command 'Hold'"},
        {"hold left", "bad command"},
        {"hold", "bad command"},
        {"hold jump 5", "bad command"},
        {"wait", "bad command"},
        {"wait until", "bad command"},
        {"wait for", "bad command"},
        {"hold left 5x", "expected a step count, got '5x'"},
        {"wait until flag=5 and x >= 3", "unknown condition '>='"},
        {"expect", "bad command"},
        {"expect hight=3", "unknown condition 'hight=3'"},
        {"reach", "bad command"},
        {"reach via 4", "unknown condition 'via'"},  // " via " needs a blank before it
        {"reach room=x", "bad value in condition 'room=x'"},
        {"pick 7 via x", "expected 'via' and room numbers, got 'x'"},
        {"pick 7 -3", "expected 'via' and room numbers, got '-3'"},
        {"drop 7 via 2 +4", "expected 'via' and room numbers, got '+4'"},
        {"pick", "bad command"},
        {"pick seven", "expected an object number, got 'seven'"},
        {"walk", "bad command"},
        {"walk far", "expected an x position, got 'far'"},
        {"wait 2147483647", "a step count of at most 100000 expected, got 2147483647"},
        {"hold right for 100001 until stand",
         "a step count of at most 100000 expected, got 100001"},
    };
    // hasCommand stays true for refused lines, so a caller can tell an error from a blank line.
    for (const auto& c : cases) {
        const app::RouteLineParse p = parseRouteLine(c.text, 1);
        EXPECT_TRUE(p.hasCommand) << c.text;
        EXPECT_EQ(p.error, c.error) << c.text;
    }
}

TEST(RouteScriptFile, CommentsAndBlankLinesCountInLineNumbers) {
    testing_support::TempDir tmp;
    testing_support::writeText(tmp / "a.route",
                               "# a route\n\nhold right 3   # three steps\r\n  # indented\nfire\n");
    const auto commands = app::readRouteScript(tmp / "a.route");
    ASSERT_TRUE(commands);
    ASSERT_EQ(commands->size(), 2u);
    EXPECT_EQ((*commands)[0].line, 3);
    EXPECT_EQ((*commands)[0].text, "hold right 3   ");
    EXPECT_EQ((*commands)[1].line, 5);
}

TEST(RouteScriptFile, FirstErrorIsLoggedWithFileAndLine) {
    testing_support::TempDir tmp;
    const std::string path = (tmp / "b.route").string();
    testing_support::writeText(path, "fire\n# note\nhold left\njump\n");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(app::readRouteScript(path));
    // One line goes to stderr: the [error] prefix, then path:line:, then the parse error.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[error] " + path + ":3: bad command\n");

    testing::internal::CaptureStderr();
    // A missing file gives one cannot read line with no line number.
    EXPECT_FALSE(app::readRouteScript(tmp / "missing.route"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[error] cannot read " + (tmp / "missing.route").string() + "\n");
}

TEST(RouteScriptFile, NulBytesAndFoldersAreRefused) {
    testing_support::TempDir tmp;
    const std::string path = (tmp / "n.route").string();
    testing_support::writeText(path, std::string("wait 100000\n# fine\nwait 1\0fire\n", 31));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(app::readRouteScript(path));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[error] " + path + ":3: a NUL byte\n");

    testing::internal::CaptureStderr();
    // A folder given in place of a file is reported the same way as a missing file.
    EXPECT_FALSE(app::readRouteScript(tmp.path()));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[error] cannot read " + tmp.path().string() + "\n");
}

}  // namespace

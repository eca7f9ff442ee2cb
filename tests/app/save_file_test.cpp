// The save file: its text, the run-length keys, the reader's tolerance and refusals, the slot
// paths.
#include "app/play/save_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <limits>

#include "support/test_support.h"

namespace {

using app::SaveRecord;
using testing_support::TempDir;
using testing_support::writeText;

// The reader on a text, with what it logged.
struct Parsed {
    // This is empty when the reader refuses the text.
    std::optional<SaveRecord> save;
    // Everything parseSave wrote to stderr while reading.
    std::string log;
};
// Wraps parseSave in a stderr capture. The name s.json given here is the one every error line
// quotes.
Parsed parse(const std::string& text) {
    testing::internal::CaptureStderr();
    Parsed parsed;
    parsed.save = app::parseSave(text, "s.json");
    parsed.log = testing::internal::GetCapturedStderr();
    return parsed;
}

// Builds a minimal save with only the members the reader needs. keys is raw JSON spliced in, so
// tests can pass malformed arrays.
std::string saveText(const std::string& keys, int steps, int version = 2) {
    return R"({"format":"wobbert-quicksave","version":)" + std::to_string(version) +
           R"(,"steps":)" + std::to_string(steps) + R"(,"keys":)" + keys + "}";
}

// The members stand in sorted key order, as formatSave writes them, so the text can be compared
// byte for byte. Each key run is [first, last, value] with both ends inclusive, so [0,9,4] sets
// steps 0 through 9 to 4.
constexpr const char* kExample =
    R"({"check":{"energy":40,"lives":3,"room":12,"score":5,"x":120,"y":96},)"
    R"("format":"wobbert-quicksave","keys":[[0,9,4],[15,15,1]],"saved_at":1700000000,)"
    R"("steps":20,"version":2})";

TEST(SaveFormat, TheExampleReadsAndIsWrittenBackByteForByte) {
    const Parsed parsed = parse(kExample);
    ASSERT_TRUE(parsed.save);
    EXPECT_EQ(parsed.log, "");
    // Expanded, this is 20 steps: steps 0 to 9 hold 4, step 15 holds 1 and the rest hold 0.
    std::vector<std::uint8_t> keys(20, 0);
    for (int i = 0; i <= 9; ++i) keys[i] = 4;
    keys[15] = 1;
    EXPECT_EQ(parsed.save->keys, keys);
    EXPECT_EQ(parsed.save->savedAt, 1700000000);
    // SaveChecks lists room, x, y, score, lives and energy, matching the values in the example's
    // check object.
    EXPECT_EQ(parsed.save->check, (app::SaveChecks{12, 120, 96, 5, 3, 40}));
    EXPECT_EQ(app::formatSave(*parsed.save), kExample);
}

// Zero steps are never written. Neighbouring equal non-zero steps join into one run, and any
// change of value starts a new run, as {1, 2, 1} shows.
TEST(SaveFormat, KeysAreWrittenAsRunsOfEqualNonZeroSteps) {
    struct Case {
        std::vector<std::uint8_t> keys;
        const char* runs;
    };
    const Case cases[] = {
        {{}, "[]"},
        {{0, 0, 0, 0}, "[]"},
        {{5, 5, 0, 5}, "[[0,1,5],[3,3,5]]"},
        {{7}, "[[0,0,7]]"},
        {{0, 0, 0, 255}, "[[3,3,255]]"},
        {{1, 2, 1}, "[[0,0,1],[1,1,2],[2,2,1]]"},
        {{96, 96, 112, 112, 112, 0}, "[[0,1,96],[2,4,112]]"},
    };
    for (const Case& c : cases) {
        SaveRecord save;
        save.keys = c.keys;
        const std::string text = app::formatSave(save);
        // This also checks that keys is directly followed by saved_at.
        EXPECT_NE(text.find(std::string("\"keys\":") + c.runs + ",\"saved_at\""), std::string::npos)
            << text;
        // steps carries the full length, so trailing zero steps that no run covers come back on
        // reading. For example, {0, 0, 0, 0} is written as [] with steps 4.
        EXPECT_NE(text.find("\"steps\":" + std::to_string(c.keys.size())), std::string::npos);
        const Parsed back = parse(text);
        ASSERT_TRUE(back.save) << text;
        EXPECT_EQ(back.save->keys, c.keys) << text;
    }
}

// checkValues copies the fields with their signs. Room 200 and energy 250 stay positive, and x -12
// stays negative.
TEST(SaveFormat, CheckValuesKeepTheStateFieldsSigns) {
    sim::GameState state;
    state.room = 200;
    state.x = -12;
    state.y = 300;
    state.score = 255;
    state.lives = 3;
    state.energy = 250;
    SaveRecord save;
    save.check = app::checkValues(state);
    EXPECT_EQ(save.check, (app::SaveChecks{200, -12, 300, 255, 3, 250}));
    const std::string text = app::formatSave(save);
    EXPECT_NE(
        text.find(R"("check":{"energy":250,"lives":3,"room":200,"score":255,"x":-12,"y":300})"),
        std::string::npos);
    EXPECT_EQ(parse(text).save->check, save.check);
}

// None of these texts is refused or logged. Runs are clipped to steps, and a run whose first step
// exceeds its last sets nothing. Runs apply in file order, so a later run overwrites an earlier
// one. Elements that are not three whole non-negative numbers are skipped. A value keeps its low 8
// bits, so 257 gives 1 and -1 gives 255. Without a numeric steps the record has no steps, and
// every run is dropped.
TEST(SaveReader, RunsAreReadTolerantly) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::uint8_t> keys;
    };
    const Case cases[] = {
        {"run cut at the step count", saveText("[[2,99,3]]", 4), {0, 0, 3, 3}},
        {"run starting past the end", saveText("[[4,9,3],[0,0,1]]", 4), {1, 0, 0, 0}},
        {"first after last sets nothing", saveText("[[3,1,3]]", 4), {0, 0, 0, 0}},
        {"later run wins where they overlap",
         saveText("[[0,3,1],[1,2,2],[2,2,3]]", 4),
         {1, 2, 3, 1}},
        {"earlier run wins nowhere it is covered", saveText("[[1,2,2],[0,3,1]]", 4), {1, 1, 1, 1}},
        {"runs in any order", saveText("[[3,3,8],[0,0,4]]", 4), {4, 0, 0, 8}},
        {"value keeps its low 8 bits", saveText("[[0,0,257],[1,1,-1]]", 2), {1, 255}},
        {"elements of other shapes are ignored",
         saveText(R"([[0,1],[0,1,2,3],"x",7,[0,"1",2],[-1,2,5],[0,1.5,2],[0,0,null],[1,1,6]])", 3),
         {0, 6, 0}},
        {"huge last", saveText("[[1,18446744073709551615,9]]", 3), {0, 9, 9}},
        {"keys not an array", saveText(R"({"0":1})", 2), {0, 0}},
        {"whole numbers written as fractions",
         R"({"format":"wobbert-quicksave","version":2.0,"steps":4.0,"keys":[[1.0,2e0,3.0]]})",
         {0, 3, 3, 0}},
        {"no keys", R"({"format":"wobbert-quicksave","version":2,"steps":3})", {0, 0, 0}},
        {"no steps: the runs are cut away",
         R"({"format":"wobbert-quicksave","version":2,)"
         R"("keys":[[0,5,1]]})",
         {}},
        {"steps of another kind count as none",
         R"({"format":"wobbert-quicksave","version":2,"steps":"4","keys":[[0,0,1]]})",
         {}},
    };
    for (const Case& c : cases) {
        const Parsed parsed = parse(c.text);
        ASSERT_TRUE(parsed.save) << c.name << ": " << parsed.log;
        EXPECT_EQ(parsed.save->keys, c.keys) << c.name;
        EXPECT_EQ(parsed.log, "") << c.name;
    }
}

// A version 1 save yields the same record as version 2.
TEST(SaveReader, VersionOneReadsLikeVersionTwo) {
    const Parsed one = parse(saveText("[[0,1,5],[3,3,5]]", 4, 1));
    const Parsed two = parse(saveText("[[0,1,5],[3,3,5]]", 4, 2));
    ASSERT_TRUE(one.save);
    ASSERT_TRUE(two.save);
    EXPECT_EQ(*one.save, *two.save);
    EXPECT_EQ(one.save->keys, (std::vector<std::uint8_t>{5, 5, 0, 5}));
}

// Versions 3 and 0 are refused, and a missing or string version reports as 0. A missing or
// non-string format, text that is not a JSON object, cut or empty text, and stray bytes all read
// as not a quick save. steps must lie between 0 and 16777216.
TEST(SaveReader, RefusesWithOneLineNamingTheFile) {
    struct Case {
        std::string text;
        const char* log;
    };
    const Case cases[] = {
        {saveText("[]", 1, 3), "[error] s.json: quick save version 3, expected 2\n"},
        {saveText("[]", 1, 0), "[error] s.json: quick save version 0, expected 2\n"},
        {R"({"format":"wobbert-quicksave","steps":1})",
         "[error] s.json: quick save version 0, expected 2\n"},
        {R"({"format":"wobbert-quicksave","version":"2"})",
         "[error] s.json: quick save version 0, expected 2\n"},
        {R"({"version":2,"steps":1,"keys":[]})", "[error] s.json: not a quick save\n"},
        {R"({"format":"wobbert-settings","version":2})", "[error] s.json: not a quick save\n"},
        {R"({"format":7,"version":2})", "[error] s.json: not a quick save\n"},
        {R"(["format","wobbert-quicksave"])", "[error] s.json: not a quick save\n"},
        {R"({"format":"wobbert-quicksave","version":2,)", "[error] s.json: not a quick save\n"},
        {"", "[error] s.json: not a quick save\n"},
        {"\xff\xfe{", "[error] s.json: not a quick save\n"},
        {saveText("[]", -1), "[error] s.json: quick save of -1 steps, at most 16777216\n"},
        {saveText("[]", 16777217),
         "[error] s.json: quick save of 16777217 steps, at most 16777216\n"},
    };
    for (const Case& c : cases) {
        const Parsed parsed = parse(c.text);
        EXPECT_FALSE(parsed.save) << c.text;
        EXPECT_EQ(parsed.log, c.log) << c.text;
    }
}

// Missing members read as zero, and so do members of the wrong type and values that are not whole:
// "12" and 1.5 give 0, while 5.0 gives 5. lives 4294967297, which is 2^32 + 1, comes back as 1,
// its low 32 bits.
TEST(SaveReader, MissingOrOddMembersReadAsZero) {
    const Parsed bare = parse(saveText("[]", 2));
    ASSERT_TRUE(bare.save);
    EXPECT_EQ(bare.save->check, app::SaveChecks{});
    EXPECT_EQ(bare.save->savedAt, 0);

    const Parsed odd =
        parse(R"({"format":"wobbert-quicksave","version":2,"steps":1,"saved_at":"today",)"
              R"("check":{"room":"12","x":1.5,"y":-7,"score":5.0,"lives":4294967297}})");
    ASSERT_TRUE(odd.save);
    EXPECT_EQ(odd.save->savedAt, 0);
    EXPECT_EQ(odd.save->check, (app::SaveChecks{0, 0, -7, 5, 1, 0}));

    // A check that is not an object leaves every check value at 0.
    const Parsed notObject =
        parse(R"({"format":"wobbert-quicksave","version":2,"steps":0,"check":[1,2,3,4,5,6]})");
    ASSERT_TRUE(notObject.save);
    EXPECT_EQ(notObject.save->check, app::SaveChecks{});
}

// writeSaveFile creates the missing nested/deeper folders. The record reads back equal, including
// a savedAt beyond 32 bits.
TEST(SaveFile, WrittenAndReadBackWhole) {
    TempDir tmp;
    SaveRecord save;
    save.keys = {0, 1, 1, 0, 0, 16, 16 | 64, 96, 0};
    save.savedAt = 1234567890123;
    save.check = {3, -1, 2, 7, 1, 40};
    const auto path = tmp / "nested/deeper/slot_3.json";
    ASSERT_TRUE(app::writeSaveFile(path, save));
    EXPECT_EQ(app::readSaveFile(path), save);
    // Nothing but the save is left in its folder.
    int files = 0;
    // Counting the folder's entries shows that no temporary file is left beside the save.
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator(path.parent_path())) {
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST(SaveFile, MissingFileGivesNothingQuietly) {
    TempDir tmp;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(app::readSaveFile(tmp / "none.json"));
    EXPECT_FALSE(app::readSaveFile({}));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// A write that cannot finish leaves the old save as it was and says which file it could not write.
TEST(SaveFile, FailedWriteLeavesTheOldSave) {
    TempDir tmp;
    const auto path = tmp / "quicksave.json";
    SaveRecord old;
    old.keys = {1, 2, 3};
    ASSERT_TRUE(app::writeSaveFile(path, old));
    const std::string before = testing_support::readTextFile(path);

    // The temporary file's place is taken, so the new save cannot be written beside the old one.
    const auto blocker = tmp / ("quicksave.json." + std::to_string(getpid()) + ".tmp");
    std::filesystem::create_directories(blocker / "x");
    SaveRecord next;
    next.keys = {4, 5};
    testing::internal::CaptureStderr();
    EXPECT_FALSE(app::writeSaveFile(path, next));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[error] cannot write " + path.generic_string() + "\n");
    // The old save's text is unchanged byte for byte.
    EXPECT_EQ(testing_support::readTextFile(path), before);

    // A folder where the save should be cannot be replaced either.
    std::filesystem::create_directories(tmp / "saves/slot_1.json/inside");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(app::writeSaveFile(tmp / "saves/slot_1.json", next));
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(std::filesystem::is_directory(tmp / "saves/slot_1.json/inside"));
    EXPECT_FALSE(
        std::filesystem::exists(tmp / ("saves/slot_1.json." + std::to_string(getpid()) + ".tmp")));
}

// The bound on a save's size is the longest text the writer gives for the most steps a save holds:
// every step a run of its own, the runs longest where the step numbers have the most digits.
TEST(SaveFile, TheLongestSaveTheWriterMakesIsWithinTheSizeBound) {
    // fixed measures the text with no runs and every other member at its longest: the most
    // negative 64-bit and 32-bit values.
    SaveRecord save;
    save.keys.assign(app::kMaxSaveSteps, 0);
    save.savedAt = std::numeric_limits<std::int64_t>::min();
    constexpr std::int32_t kLow = std::numeric_limits<std::int32_t>::min();
    save.check = {kLow, kLow, kLow, kLow, kLow, kLow};
    const std::size_t fixed = app::formatSave(save).size();
    // Two neighbouring steps with different three-digit values cannot join, so they give two runs
    // at the largest step numbers.
    save.keys[app::kMaxSaveSteps - 2] = 127;
    save.keys[app::kMaxSaveSteps - 1] = 126;
    const std::string text = app::formatSave(save);
    ASSERT_NE(text.find("[[16777214,16777214,127],[16777215,16777215,126]]"), std::string::npos);
    // Each run such as [16777214,16777214,127] is 23 characters. Two runs and the comma between
    // them replace the empty [], which adds 47 characters, and (47 + 1) / 2 = 24 is one run with
    // its comma.
    const std::size_t longestRun = (text.size() - fixed + 1) / 2;  // with its comma
    EXPECT_EQ(longestRun, 24u);
    // Even with every step a run of at most 24 characters, the text plus the fixed part must fit
    // in kMaxSaveBytes.
    EXPECT_LE(fixed + longestRun * app::kMaxSaveSteps, app::kMaxSaveBytes);
}

// The size is checked before reading, so the message reports the bound rather than the content.
// Paths in the messages use forward slashes through generic_string.
TEST(SaveFile, ALargerFileIsRefusedWithoutBeingRead) {
    TempDir tmp;
    const auto path = tmp / "quicksave.json";
    // Sparse: as large as it claims without taking the disk space, and all zero bytes, so that a
    // reader that read it would say "not a quick save" instead.
    testing_support::writeText(path, "");
    std::filesystem::resize_file(path, app::kMaxSaveBytes + 1);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(app::readSaveFile(path));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[error] " + path.generic_string() + ": quick save of more than " +
                  std::to_string(app::kMaxSaveBytes) + " bytes\n");
    // A folder where the save should be is one line too.
    std::filesystem::create_directories(tmp / "saves/slot_1.json");
    testing::internal::CaptureStderr();
    // A folder does not fail the size check but fails to open, giving one cannot open line.
    EXPECT_FALSE(app::readSaveFile(tmp / "saves/slot_1.json"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[error] cannot open " + (tmp / "saves/slot_1.json").generic_string() + "\n");
}

// Slot 0 is the quick save in the user folder, and slots from 1 on go in saves as slot_N.json.
// Slots 9 and -1 give an empty path, and so does an empty user folder for every slot.
TEST(SavePaths, QuickSaveInTheFolderSlotsInSaves) {
    const std::filesystem::path user = "/home/u/.local/share/Wobbert/Klatterby";
    EXPECT_EQ(app::savePath(user, 0), user / "quicksave.json");
    EXPECT_EQ(app::savePath(user, 3), user / "saves" / "slot_3.json");
    EXPECT_EQ(app::savePath(user, 8), user / "saves" / "slot_8.json");
    EXPECT_EQ(app::savePath(user, 9), std::filesystem::path());
    EXPECT_EQ(app::savePath(user, -1), std::filesystem::path());
    for (int slot = 0; slot < app::kSlotCount; ++slot) {
        EXPECT_TRUE(app::savePath({}, slot).empty());
    }
    // The thumbnail keeps the save's folder and name and swaps .json for .png.
    EXPECT_EQ(app::thumbnailPath(user / "saves" / "slot_3.json"), user / "saves" / "slot_3.png");
    EXPECT_EQ(app::thumbnailPath(user / "quicksave.json"), user / "quicksave.png");
}

}  // namespace

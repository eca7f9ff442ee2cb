/*
 * Tests how the data folder is found and how files are read and written, on disk and from the
 * embedded pack. findDataRoot takes a typed folder and a program folder. A typed folder must hold
 * assets/graphics/tiles.json, or the result is empty. With nothing typed it searches upward from
 * the program folder, then from the working folder, and lastly answers "<embedded>". readFile and
 * readText treat paths under "<embedded>" as lookups in the pack. Each failure writes one
 * "[error]" line to stderr, which the tests capture and compare exactly. InFolder changes the
 * process-wide working folder, so the search tests depend on it staying put for the whole test.
 */
#include "base/data_root.h"

#include <gtest/gtest.h>

#include "base/asset_store.h"
#include "base/embedded_pack.h"
#include "base/log.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;
using testing_support::writeText;

// Changes the working folder for one test and puts it back.
class InFolder {
  public:
    // The current folder is saved before switching, so the destructor restores it even when a
    // failed ASSERT returns early from the test body.
    explicit InFolder(const fs::path& dir) : saved_(fs::current_path()) { fs::current_path(dir); }
    ~InFolder() { fs::current_path(saved_); }

  private:
    fs::path saved_;
};

void makeDataDir(const fs::path& dir) {
    // The tests only need this one file to exist in a folder for it to count as a data folder.
    writeText(dir / "assets/graphics/tiles.json", "{}");
}

TEST(DataRoot, DataOptionMustHoldTheTilesFile) {
    TempDir tmp;
    makeDataDir(tmp / "good");
    fs::create_directories(tmp / "bad");
    EXPECT_EQ(base::findDataRoot((tmp / "good").string(), {}), tmp / "good");

    // stderr is captured from here so that the single error line can be compared in full.
    testing::internal::CaptureStderr();
    // The trailing slash checks that the message repeats the folder exactly as typed, without
    // normalising it.
    const std::string typed = (tmp / "bad").string() + "/";
    // A typed folder that fails the check gives an empty result instead of falling back to a
    // search from the program folder.
    EXPECT_FALSE(base::findDataRoot(typed, tmp.path()).has_value());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[error] " + typed + " does not contain assets/graphics/tiles.json\n");
}

TEST(DataRoot, SearchesUpwardFromTheProgramThenTheWorkingFolder) {
    TempDir tmp;
    makeDataDir(tmp / "game");
    fs::create_directories(tmp / "game/build/bin");
    fs::create_directories(tmp / "elsewhere");
    makeDataDir(tmp / "work");
    fs::create_directories(tmp / "work/sub");

    // The working folder sits below tmp/work, so the working-folder search has to climb one level
    // to find the data.
    InFolder cwd(tmp / "work/sub");
    // Two levels above the program wins over the working folder.
    EXPECT_EQ(base::findDataRoot("", tmp / "game/build/bin"), tmp / "game");
    // Nothing above the program: the working folder's ancestors are searched next.
    EXPECT_EQ(base::findDataRoot("", tmp / "elsewhere"), tmp / "work");
}

TEST(DataRoot, FallsBackToThePackWhenNoFolderHoldsTheData) {
    TempDir tmp;
    fs::create_directories(tmp / "a/b");
    // Neither the program folder tmp/a/b nor the working folder tmp holds the tiles file on any
    // level shown, so only the pack is left.
    InFolder cwd(tmp.path());
    // This is asserted first, so that the "<embedded>" answer below is known to rest on a real
    // pack entry.
    ASSERT_NE(base::findPackEntry("assets/graphics/tiles.json"), nullptr);
    EXPECT_EQ(base::findDataRoot("", tmp / "a/b"), fs::path("<embedded>"));
}

TEST(DataRoot, PathEqualityIgnoresSeparatorKind) {
    // A backslash and a forward slash count as the same separator.
    EXPECT_TRUE(base::samePath("a\\b", "a/b"));
    EXPECT_TRUE(base::samePath("/x/y", "/x/y"));
    EXPECT_FALSE(base::samePath("/x/y", "/x/z"));
}

TEST(AssetStore, ReadsThePackByRelativePathBytesExact) {
    const base::PackEntry* entry = base::findPackEntry("assets/graphics/tiles.json");
    ASSERT_NE(entry, nullptr);
    // The embedded path is built from components here, while the pack is keyed by the
    // forward-slash relative path.
    auto bytes = base::readFile(fs::path("<embedded>") / "assets" / "graphics" / "tiles.json");
    ASSERT_TRUE(bytes.has_value());
    // The bytes read through "<embedded>" must equal the pack entry. The following lines then
    // compare them with the shipped file in data/, which ties the pack to the source tree.
    EXPECT_EQ(*bytes, base::Bytes(entry->bytes, entry->bytes + entry->size));
    auto onDisk = testing_support::readTextFile(testing_support::sourceDir() /
                                                "data/assets/graphics/tiles.json");
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), onDisk);
}

TEST(AssetStore, MissingFilesLogTheirOwnMessage) {
    testing::internal::CaptureStderr();
    // The backslashes in this path come back as forward slashes in the "is not embedded" message.
    EXPECT_FALSE(base::readFile("<embedded>\\nope\\x.json").has_value());
    EXPECT_FALSE(base::readText("/no/such/file.json").has_value());
    // A folder cannot be read as a file. It gives the same "cannot open" line as a missing file,
    // with the path in generic form.
    EXPECT_FALSE(base::readFile(fs::temp_directory_path()).has_value());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[error] <embedded>/nope/x.json is not embedded\n"
              "[error] cannot open /no/such/file.json\n"
              "[error] cannot open " +
                  fs::temp_directory_path().generic_string() + "\n");
}

TEST(AssetStore, WriteCreatesFoldersAndReadsBackExactly) {
    TempDir tmp;
    // The explicit length of 17 keeps the NUL byte, which a plain literal would end at. Together
    // with the CR LF, it shows that writing and reading alter no bytes.
    const std::string text("line\r\nbinary\0byte", 17);
    ASSERT_TRUE(base::writeFile(tmp / "new/deeper/file.bin", text));
    auto back = base::readText(tmp / "new/deeper/file.bin");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, text);

    testing::internal::CaptureStderr();
    // A plain file named blocker makes it impossible to create blocker/ as a folder, so the write
    // below has to fail.
    writeText(tmp / "blocker", "x");
    EXPECT_FALSE(base::writeFile(tmp / "blocker/inside.txt", std::string("y")));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[error] cannot write " + (tmp / "blocker/inside.txt").string() + "\n");
}

TEST(Log, LevelWords) {
    testing::internal::CaptureStderr();
    // Levels 0, 1 and 2 print as info, warn and error. Level 7 also prints as error.
    base::logMessage(0, "a %d", 1);
    base::logMessage(1, "b %s", "x");
    base::logMessage(2, "c");
    base::logMessage(7, "d");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[info] a 1\n[warn] b x\n[error] c\n[error] d\n");
}

}  // namespace

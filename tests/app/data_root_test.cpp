#include "app/base/data_root.h"

#include <gtest/gtest.h>

#include "app/base/asset_store.h"
#include "app/base/embedded_pack.h"
#include "app/base/log.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;
using testing_support::writeText;

// Changes the working folder for one test and puts it back.
class InFolder {
  public:
    explicit InFolder(const fs::path& dir) : saved_(fs::current_path()) { fs::current_path(dir); }
    ~InFolder() { fs::current_path(saved_); }

  private:
    fs::path saved_;
};

void makeDataDir(const fs::path& dir) {
    writeText(dir / "assets/graphics/tiles.json", "{}");
}

TEST(DataRoot, DataOptionMustHoldTheTilesFile) {
    TempDir tmp;
    makeDataDir(tmp / "good");
    fs::create_directories(tmp / "bad");
    EXPECT_EQ(app::findDataRoot((tmp / "good").string(), {}), tmp / "good");

    testing::internal::CaptureStderr();
    const std::string typed = (tmp / "bad").string() + "/";
    EXPECT_FALSE(app::findDataRoot(typed, tmp.path()).has_value());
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

    InFolder cwd(tmp / "work/sub");
    // Two levels above the program wins over the working folder.
    EXPECT_EQ(app::findDataRoot("", tmp / "game/build/bin"), tmp / "game");
    // Nothing above the program: the working folder's ancestors are searched next.
    EXPECT_EQ(app::findDataRoot("", tmp / "elsewhere"), tmp / "work");
}

TEST(DataRoot, FallsBackToThePackWhenNoFolderHoldsTheData) {
    TempDir tmp;
    fs::create_directories(tmp / "a/b");
    InFolder cwd(tmp.path());
    ASSERT_NE(app::findPackEntry("assets/graphics/tiles.json"), nullptr);
    EXPECT_EQ(app::findDataRoot("", tmp / "a/b"), fs::path("<embedded>"));
}

TEST(DataRoot, PathEqualityIgnoresSeparatorKind) {
    EXPECT_TRUE(app::samePath("a\\b", "a/b"));
    EXPECT_TRUE(app::samePath("/x/y", "/x/y"));
    EXPECT_FALSE(app::samePath("/x/y", "/x/z"));
}

TEST(AssetStore, ReadsThePackByRelativePathBytesExact) {
    const app::PackEntry* entry = app::findPackEntry("assets/graphics/tiles.json");
    ASSERT_NE(entry, nullptr);
    auto bytes = app::readFile(fs::path("<embedded>") / "assets" / "graphics" / "tiles.json");
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(*bytes, app::Bytes(entry->bytes, entry->bytes + entry->size));
    auto onDisk = testing_support::readTextFile(testing_support::sourceDir() /
                                                "data/assets/graphics/tiles.json");
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), onDisk);
}

TEST(AssetStore, MissingFilesLogTheirOwnMessage) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(app::readFile("<embedded>\\nope\\x.json").has_value());
    EXPECT_FALSE(app::readText("/no/such/file.json").has_value());
    EXPECT_FALSE(app::readFile(fs::temp_directory_path()).has_value());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[error] <embedded>/nope/x.json is not embedded\n"
              "[error] cannot open /no/such/file.json\n"
              "[error] cannot open " +
                  fs::temp_directory_path().generic_string() + "\n");
}

TEST(AssetStore, WriteCreatesFoldersAndReadsBackExactly) {
    TempDir tmp;
    const std::string text("line\r\nbinary\0byte", 17);
    ASSERT_TRUE(app::writeFile(tmp / "new/deeper/file.bin", text));
    auto back = app::readText(tmp / "new/deeper/file.bin");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, text);

    testing::internal::CaptureStderr();
    writeText(tmp / "blocker", "x");
    EXPECT_FALSE(app::writeFile(tmp / "blocker/inside.txt", std::string("y")));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[error] cannot write " + (tmp / "blocker/inside.txt").string() + "\n");
}

TEST(Log, LevelWords) {
    testing::internal::CaptureStderr();
    app::logMessage(0, "a %d", 1);
    app::logMessage(1, "b %s", "x");
    app::logMessage(2, "c");
    app::logMessage(7, "d");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[info] a 1\n[warn] b x\n[error] c\n[error] d\n");
}

}  // namespace

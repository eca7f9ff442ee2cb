// Screenshot files: the name, the suffix for a second picture in the same second, the fallback to
// the next folder, and a picture that reads back as written.
#include "app/play/screenshot.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "gfx/core/png.h"
#include "support/test_support.h"

namespace {

TEST(Screenshot, SameSecondGetsASuffixAndTheNextFolderTakesOver) {
    testing_support::TempDir tmp;
    const gfx::RgbaPicture picture{2, 1, {0xFF102030u, 0xFFFFFFFFu}};
    const std::vector<std::filesystem::path> folders = {tmp / "user/screenshots",
                                                        tmp / "program/screenshots"};
    const auto first = app::saveScreenshotPng(picture, folders, "wobbert_x");
    const auto second = app::saveScreenshotPng(picture, folders, "wobbert_x");
    EXPECT_EQ(first, tmp / "user/screenshots/wobbert_x.png");
    EXPECT_EQ(second, tmp / "user/screenshots/wobbert_x_1.png");
    EXPECT_EQ(gfx::loadRgbaPng(second)->pixels, picture.pixels);

    // A per-user folder that cannot be written: the program folder's takes the picture.
    testing_support::writeText(tmp / "blocked", "a file where a folder should be");
    const auto third =
        app::saveScreenshotPng(picture, {tmp / "blocked/screenshots", folders[1]}, "wobbert_x");
    EXPECT_EQ(third, tmp / "program/screenshots/wobbert_x.png");
    EXPECT_TRUE(app::saveScreenshotPng(picture, {tmp / "blocked/screenshots"}, "b").empty());
}

TEST(Screenshot, NamesAndFolders) {
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(app::screenshotBaseName(1700000000), "wobbert_2023-11-14_22-13-20");
    const auto folders = app::screenshotFolders("/u", "/p");
    ASSERT_EQ(folders.size(), 3u);
    EXPECT_EQ(folders[0], std::filesystem::path("/u/screenshots"));
    EXPECT_EQ(folders[1], std::filesystem::path("/p/screenshots"));
    EXPECT_EQ(folders[2], std::filesystem::current_path() / "screenshots");
}

}  // namespace

// The slot list the pause menu shows: nine rows whatever the folder holds.
#include "app/play/save_slots.h"

#include <gtest/gtest.h>

#include <lodepng.h>

#include <chrono>

#include "app/play/save_file.h"
#include "gfx/core/png.h"
#include "support/test_support.h"

namespace {

using testing_support::TempDir;

gfx::RgbaPicture picture(int width, int height, std::uint32_t colour) {
    gfx::RgbaPicture p;
    p.width = width;
    p.height = height;
    p.pixels.assign(static_cast<std::size_t>(width * height), colour);
    return p;
}

void writeSave(const std::filesystem::path& path, std::int64_t savedAt) {
    app::SaveRecord save;
    save.keys = {1, 2};
    save.savedAt = savedAt;
    ASSERT_TRUE(app::writeSaveFile(path, save));
}

TEST(SaveSlots, NineRowsForMissingBrokenAndThumbnailLessSlots) {
    TempDir tmp;
    const std::filesystem::path user = tmp / "user";
    const auto path = [&](int slot) { return app::savePath(user, slot); };

    writeSave(path(0), 1700000000);
    ASSERT_TRUE(gfx::saveRgbaPng(app::thumbnailPath(path(0)), picture(24, 12, 0xFF112233)));
    // No time in the file: the file's own time is shown.
    writeSave(path(2), 0);
    std::filesystem::last_write_time(
        path(2), std::chrono::file_clock::from_sys(
                     std::chrono::sys_seconds{std::chrono::seconds{1600000000}}));
    testing_support::writeText(path(3), "{\"format\":\"wobbert-quicksave\",\"version\":9}");
    writeSave(path(4), 5);
    ASSERT_TRUE(gfx::saveRgbaPng(app::thumbnailPath(path(4)), picture(12, 24, 0xFF112233)));
    writeSave(path(5), 6);
    writeSave(path(6), 7);
    testing_support::writeText(app::thumbnailPath(path(6)), "not a picture");
    testing_support::writeText(path(7), "");

    testing::internal::CaptureStderr();
    const std::vector<ui::SlotInfo> slots = app::listSlots(user, 24, 12);
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_EQ(slots.size(), 9u);

    struct Row {
        bool exists;
        bool valid;
        std::int64_t time;
        bool thumbnail;
    };
    const Row rows[9] = {
        {true, true, 1700000000, true},   // quick save with its picture
        {false, false, 0, false},         // never saved
        {true, true, 1600000000, false},  // the file's time
        {true, false, 0, false},          // another version
        {true, true, 5, false},           // a picture of the wrong size is not shown
        {true, true, 6, false},           // no picture
        {true, true, 7, false},           // a broken picture
        {true, false, 0, false},          // an empty file
        {false, false, 0, false},
    };
    for (int slot = 0; slot < 9; ++slot) {
        const ui::SlotInfo& info = slots[static_cast<std::size_t>(slot)];
        const Row& row = rows[slot];
        EXPECT_EQ(info.exists, row.exists) << slot;
        EXPECT_EQ(info.valid, row.valid) << slot;
        EXPECT_EQ(info.time, row.time) << slot;
        EXPECT_EQ(info.thumbnail.has_value(), row.thumbnail) << slot;
    }
    EXPECT_EQ(slots[0].thumbnail->pixels, picture(24, 12, 0xFF112233).pixels);
    // The broken slots are named once each.
    EXPECT_NE(log.find("slot_3.json: quick save version 9, expected 2"), std::string::npos) << log;
    EXPECT_NE(log.find("slot_7.json: not a quick save"), std::string::npos) << log;
}

// A picture whose header claims the given size: the header's checksum is right, its data is that
// of a 1 x 1 picture, so only decoding it would find it broken.
std::vector<std::uint8_t> pngClaiming(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> png = *gfx::encodeRgbaPng(picture(1, 1, 0xFF000000));
    const auto put = [&png](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) png[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
    };
    put(16, width);
    put(20, height);
    put(29, lodepng_crc32(&png[12], 17));  // over the chunk's type and data
    return png;
}

TEST(SaveSlots, AThumbnailOfAnotherSizeIsRefusedFromItsHeaderAlone) {
    TempDir tmp;
    const std::filesystem::path user = tmp / "user";
    const auto path = [&](int slot) { return app::savePath(user, slot); };
    // 8192 x 8192 would take a quarter of a gigabyte to decode, and then fail with a message.
    writeSave(path(1), 5);
    testing_support::writeBytes(app::thumbnailPath(path(1)), pngClaiming(8192, 8192));
    writeSave(path(2), 6);
    testing_support::writeBytes(app::thumbnailPath(path(2)), pngClaiming(24, 13));
    // The right size in the header: decoded, and found broken.
    writeSave(path(3), 7);
    testing_support::writeBytes(app::thumbnailPath(path(3)), pngClaiming(24, 12));

    testing::internal::CaptureStderr();
    const std::vector<ui::SlotInfo> slots = app::listSlots(user, 24, 12);
    const std::string log = testing::internal::GetCapturedStderr();
    for (int slot = 1; slot <= 3; ++slot) {
        EXPECT_TRUE(slots[slot].valid) << slot;
        EXPECT_FALSE(slots[slot].thumbnail) << slot;
    }
    EXPECT_EQ(log.find("slot_1.png"), std::string::npos) << log;
    EXPECT_EQ(log.find("slot_2.png"), std::string::npos) << log;
    EXPECT_NE(log.find("slot_3.png"), std::string::npos) << log;
}

TEST(SaveSlots, NoFolderMeansNineEmptySlots) {
    const std::vector<ui::SlotInfo> slots = app::listSlots({}, 24, 12);
    ASSERT_EQ(slots.size(), 9u);
    for (const ui::SlotInfo& info : slots) {
        EXPECT_FALSE(info.exists);
        EXPECT_FALSE(info.valid);
    }
}

}  // namespace

#include <gtest/gtest.h>

#include "gfx/blit.h"
#include "gfx_fixture.h"

namespace {

using gfx::IndexedFrame;
using gfx::IndexedPicture;

IndexedPicture picture(int w, int h, std::vector<std::uint8_t> pixels) {
    return IndexedPicture{w, h, std::move(pixels)};
}

TEST(Blit, StoresOrsSkipsTransparentAndOutlinesOnlyColour15) {
    // Source: 21 (OR 5), 16 (transparent), 14, 15.
    const IndexedPicture pic = picture(4, 1, {21, 16, 14, 15});
    IndexedFrame frame;
    frame.pixels.fill(8);
    gfx::blit(frame, pic, 0, 0, 4, 1, 10, 50, 0, 200, false);
    EXPECT_EQ(frame.at(10, 50), 13);  // 8 OR 5
    EXPECT_EQ(frame.at(11, 50), 8);   // untouched
    EXPECT_EQ(frame.at(12, 50), 14);
    EXPECT_EQ(frame.at(13, 50), 15);

    frame.pixels.fill(8);
    gfx::blit(frame, pic, 0, 0, 4, 1, 10, 50, 0, 200, true);
    EXPECT_EQ(frame.at(10, 50), 8);
    EXPECT_EQ(frame.at(11, 50), 8);
    EXPECT_EQ(frame.at(12, 50), 8);
    EXPECT_EQ(frame.at(13, 50), 15);
}

TEST(Blit, ClipsToTheRowRangeAndTheFrame) {
    const IndexedPicture pic = picture(20, 20, std::vector<std::uint8_t>(400, 7));
    IndexedFrame frame;
    // Rows 30 to 49 asked, rows 40 to 199 allowed: rows 30 to 39 are lost.
    gfx::blit(frame, pic, 0, 0, 20, 20, 310, 30, 40, 200, false);
    EXPECT_EQ(frame.at(315, 39), 0);
    EXPECT_EQ(frame.at(315, 40), 7);
    EXPECT_EQ(frame.at(319, 49), 7);
    // Columns from 320 on do not wrap into the next row.
    EXPECT_EQ(frame.at(0, 41), 0);
    EXPECT_EQ(frame.at(9, 41), 0);

    // An end row past the frame still stops at row 199.
    IndexedFrame bottom;
    gfx::blit(bottom, pic, 0, 0, 20, 20, 0, 190, 0, 400, false);
    EXPECT_EQ(bottom.at(0, 199), 7);
    int written = 0;
    for (auto p : bottom.pixels) written += p == 7;
    EXPECT_EQ(written, 20 * 10);
}

TEST(Blit, NeverReadsOutsideThePicture) {
    // A rectangle that reaches past every edge of a 2 x 2 picture draws only the picture.
    const IndexedPicture pic = picture(2, 2, {1, 2, 3, 4});
    IndexedFrame frame;
    gfx::blit(frame, pic, -1, -1, 5, 5, 100, 100, 0, 200, false);
    EXPECT_EQ(frame.at(101, 101), 1);
    EXPECT_EQ(frame.at(102, 102), 4);
    int written = 0;
    for (auto p : frame.pixels) written += p != 0;
    EXPECT_EQ(written, 4);
}

TEST(SpriteFrame, AddsCropAndByteOffsets) {
    const gfx::GraphicsSet& g = gfx_test::fixtureSet();
    IndexedFrame frame;
    // Frame 1: ox 1, oy 2, xoff 260 (read as 4), yoff 3.
    gfx::drawSpriteFrame(frame, g.wobbert, 1, 100, 60, false);
    EXPECT_EQ(frame.at(105, 65), 15);  // the top-left corner of the 4 x 4 block
    EXPECT_EQ(frame.at(106, 66), gfx_test::kWobbertColour);
    EXPECT_EQ(frame.at(104, 65), 0);
    EXPECT_EQ(frame.at(109, 65), 0);
}

TEST(SpriteFrame, ClipsToThePlayAreaAndIgnoresUnknownFrames) {
    const gfx::GraphicsSet& g = gfx_test::fixtureSet();
    IndexedFrame frame;
    gfx::drawSpriteFrame(frame, g.misc, 0, 318, 38, false);
    EXPECT_EQ(frame.at(318, 39), 0);  // panel rows are never written
    EXPECT_EQ(frame.at(318, 40), gfx_test::kMiscColour);
    EXPECT_EQ(frame.at(319, 41), gfx_test::kMiscColour);
    EXPECT_EQ(frame.at(0, 41), 0);

    IndexedFrame untouched;
    const std::string log = gfx_test::capturedLog([&] {
        gfx::drawSpriteFrame(untouched, g.misc, -1, 100, 100, false);
        gfx::drawSpriteFrame(untouched, g.misc, 16, 100, 100, false);
    });
    EXPECT_EQ(log, "");
    EXPECT_EQ(untouched.pixels, IndexedFrame{}.pixels);
}

// Numbers anywhere in the 32-bit range (as a sheet, a sprite set or a state built in code may hold
// them, past the loaders' bounds) overflow nothing: the sanitizer build stops on any that does.
TEST(Blit, ExtremeNumbersNeverOverflow) {
    constexpr std::int32_t kMin = INT32_MIN;
    constexpr std::int32_t kMax = INT32_MAX;
    const std::int32_t extremes[] = {kMin, kMin + 1, -1, kMax - 1, kMax};
    gfx::SpriteSet set;
    set.picture = picture(2, 2, {7, 7, 7, 7});
    for (std::int32_t a : extremes) {
        for (std::int32_t b : extremes) {
            set.frames.push_back({a, b, 2, 2, a, b, 255, 255});
            set.frames.push_back({0, 0, b, a, b, a, 0, 0});
        }
    }
    IndexedFrame frame;
    for (int n = 0; n < static_cast<int>(set.frames.size()); ++n) {
        for (std::int32_t x : extremes) {
            for (std::int32_t y : extremes) gfx::drawSpriteFrame(frame, set, n, x, y, n % 2 == 0);
        }
        gfx::blit(frame, set.picture, kMin, kMax, kMax, kMax, kMin, kMin, kMin, kMax, false);
        gfx::blit(frame, set.picture, kMax, kMin, kMin, kMin, kMax, kMax, kMax, kMin, false);
    }
    frame = IndexedFrame{};

    gfx::Sheet sheet;
    sheet.picture = picture(2, 2, {7, 7, 7, 7});
    sheet.itemW = sheet.itemH = 1 << 30;
    sheet.columns = 3;
    sheet.count = kMax;
    for (std::int32_t n : {0, 1, 4, kMax - 1}) {
        EXPECT_EQ(gfx::sheetItemX(sheet, n), std::int64_t{n % 3} << 30);
        EXPECT_EQ(gfx::sheetItemY(sheet, n), std::int64_t{n / 3} << 30);
        for (std::int32_t x : extremes) gfx::drawSheetItem(frame, sheet, n, 8, 8, x, x);
    }
    // Only item 0 lies in the picture; drawn at -1, -1 its last pixel shows at 0, 0.
    EXPECT_EQ(frame.at(0, 0), 7);
    EXPECT_EQ(frame.at(1, 0), 0);
    EXPECT_EQ(frame.at(0, 1), 0);
}

}  // namespace

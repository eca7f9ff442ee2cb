// The page a long load shows: its bar fills with the steps replayed, whatever the numbers.
#include "app/play/load_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "support/test_support.h"
#include "ui/menu_draw.h"

namespace {

int colourCount(const gfx::RgbaPicture& picture, std::uint32_t colour) {
    return static_cast<int>(std::count(picture.pixels.begin(), picture.pixels.end(), colour));
}

TEST(LoadScreen, TheBarFillsWithTheStepsReplayed) {
    const ui::MenuArt art = *ui::loadMenuArt(testing_support::sourceDir() / "data");
    gfx::RgbaPicture backdrop;
    backdrop.width = ui::kMenuCanvasWidth;
    backdrop.height = ui::kMenuCanvasHeight;
    backdrop.pixels.assign(static_cast<std::size_t>(backdrop.width) * backdrop.height, 0xFFFFFFFF);
    const std::uint32_t cyan = art.colour("cyan");
    const auto filled = [&](std::size_t done, std::size_t total) {
        gfx::RgbaPicture canvas = backdrop;
        app::drawLoadProgress(canvas, art, done, total);
        // The backdrop is darkened around the page.
        EXPECT_EQ(canvas.pixels[0], 0xFF7F7F7Fu);
        return colourCount(canvas, cyan);
    };
    const int none = filled(0, 1 << 24);
    const int half = filled(1 << 23, 1 << 24);
    const int all = filled(1 << 24, 1 << 24);
    const int bar = all - none;  // the bar's inside: 7 rows
    EXPECT_GT(bar, 7 * 150);
    EXPECT_EQ((half - none) * 2, bar);
    // Nothing to replay, or more done than there is, draws an empty or a full bar.
    EXPECT_EQ(filled(0, 0), none);
    EXPECT_EQ(filled(5, 3), all);
    const std::size_t most = std::numeric_limits<std::size_t>::max();
    EXPECT_EQ(filled(most, most), all);
}

}  // namespace

/*
 * Tests the menu drawing primitives on small canvases written as text, then the shipped menu art
 * loaded from the source tree, then how loading treats out-of-range values and broken menu.json
 * documents. Pictures are built from character rows through kKey and read back with textOf, so
 * each expected canvas is itself a list of strings. ShippedArt loads the art once for its suite.
 * ArtRoot and the refusal test copy the shipped menu folder into a temporary data root and replace
 * only menu.json.
 */
#include "ui/menu_draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "ui/menu_art.h"

namespace {

using gfx::RgbaPicture;

// The background is opaque black, which textOf shows as '-'. Every pixel a draw changes therefore
// shows as a key letter or '?'.
constexpr std::uint32_t kBack = 0xFF000000u;

// A picture drawn as text: one character per pixel, looked up in the key; '.' is transparent.
RgbaPicture pictureOf(const std::vector<std::string>& rows,
                      const std::map<char, std::uint32_t>& key) {
    RgbaPicture picture;
    picture.height = static_cast<int>(rows.size());
    // Width comes from the first row, so every row must be as long as it; pixels are pushed row by
    // row, one per character.
    picture.width = static_cast<int>(rows.front().size());
    for (const std::string& row : rows) {
        // key.at throws for a character missing from the key, so a mistyped test picture fails
        // instead of drawing some other colour.
        for (char c : row) picture.pixels.push_back(c == '.' ? 0u : key.at(c));
    }
    return picture;
}

RgbaPicture canvasOf(int w, int h) {
    // The aggregate order is width, height, pixels.
    return {w, h, std::vector<std::uint32_t>(w * h, kBack)};
}

// The canvas back as text with the key's characters; '-' for the background, '?' for others.
std::vector<std::string> textOf(const RgbaPicture& picture,
                                const std::map<char, std::uint32_t>& key) {
    std::vector<std::string> rows;
    for (int y = 0; y < picture.height; ++y) {
        std::string row;
        for (int x = 0; x < picture.width; ++x) {
            const std::uint32_t p = picture.pixels[y * picture.width + x];
            char out = p == kBack ? '-' : '?';
            // The whole key is scanned, so if two characters share a colour, the one that sorts
            // last in the map wins.
            for (const auto& [c, colour] : key) {
                if (colour == p) out = c;
            }
            row += out;
        }
        rows.push_back(row);
    }
    return rows;
}

const std::map<char, std::uint32_t> kKey = {
    {'a', 0xFFFF0000u}, {'b', 0xFF00FF00u}, {'c', 0xFF0000FFu}, {'d', 0xFFFFFFFFu}};

// A 6 x 6 nine-slice picture with 2-pixel corners: a corners, b edges, c centre.
RgbaPicture ninePicture() {
    return pictureOf({"aabbaa", "aabbaa", "bbccbb", "bbccbb", "aabbaa", "aabbaa"}, kKey);
}

TEST(MenuDraw, BlitBlendsCopiesAndSkipsByAlpha) {
    RgbaPicture canvas = canvasOf(3, 1);
    canvas.pixels = {0xFF204060u, 0xFF204060u, 0xFF204060u};
    // Alpha 0x00 must leave the canvas pixel alone, 0xFF must replace it, and 0x80 must blend
    // about half and half.
    const RgbaPicture source{3, 1, {0x00FFFFFFu, 0xFFFFFFFFu, 0x80FFFFFFu}};
    ui::blitPicture(canvas, source, {0, 0, 3, 1}, 0, 0);
    EXPECT_EQ(canvas.pixels[0], 0xFF204060u);
    EXPECT_EQ(canvas.pixels[1], 0xFFFFFFFFu);
    // (0x20 * 127 + 255 * 128) / 255 and so on, opaque.
    EXPECT_EQ(canvas.pixels[2], 0xFF8F9FAFu);
}

TEST(MenuDraw, BlitAndFillAreClippedToTheCanvas) {
    RgbaPicture canvas = canvasOf(4, 3);
    // The fill starts two columns left of the canvas and runs far below it, so only columns 0-1 of
    // rows 1-2 change. The blit at (3, -4) puts picture rows 4-5, column 0 ('a'), at canvas column
    // 3, rows 0-1.
    ui::fillRect(canvas, {-2, 1, 4, 9}, kKey.at('a'));
    ui::blitPicture(canvas, ninePicture(), {0, 0, 6, 6}, 3, -4);
    EXPECT_EQ(textOf(canvas, kKey), (std::vector<std::string>{"---a", "aa-a", "aa--"}));
}

TEST(MenuDraw, DimHalvesEveryChannelAndMakesOpaque) {
    RgbaPicture canvas{2, 1, {0x80FF8001u, 0xFF102030u}};
    // Only pixel 1 lies inside this rectangle, so 0x10, 0x20, 0x30 become 0x08, 0x10, 0x18 with
    // alpha FF. Pixel 0 later becomes 0x7F, 0x40, 0x00, and its 0x80 alpha is forced to FF.
    ui::dimRect(canvas, {1, 0, 5, 5});
    EXPECT_EQ(canvas.pixels[0], 0x80FF8001u);
    EXPECT_EQ(canvas.pixels[1], 0xFF081018u);
    ui::dimRect(canvas, {0, 0, 1, 1});
    EXPECT_EQ(canvas.pixels[0], 0xFF7F4000u);
}

TEST(MenuDraw, NineSliceRepeatsEdgesAndCutsThem) {
    RgbaPicture canvas = canvasOf(9, 7);
    // The 9 x 7 target leaves an inner 5 x 3 after the 2-pixel corners. The 2-pixel edge and
    // centre strips repeat across 5 columns and 3 rows, and the last tile is cut to 1 pixel.
    ui::drawNineSlice(canvas, ninePicture(), 2, {0, 0, 9, 7});
    EXPECT_EQ(textOf(canvas, kKey), (std::vector<std::string>{
                                        "aabbbbbaa",
                                        "aabbbbbaa",
                                        "bbcccccbb",
                                        "bbcccccbb",
                                        "bbcccccbb",
                                        "aabbbbbaa",
                                        "aabbbbbaa",
                                    }));
}

TEST(MenuDraw, NineSliceNoWiderThanTwoCornersDrawsOnlyCorners) {
    const RgbaPicture picture = pictureOf(
        {"aaaaabaaaaa", "aaaaabaaaaa", "aaaaabaaaaa", "aaaaabaaaaa", "aaaaabaaaaa", "bbbbbcbbbbb",
         "aaaaabaaaaa", "aaaaabaaaaa", "aaaaabaaaaa", "aaaaabaaaaa", "aaaaabaaaaa"},
        kKey);
    RgbaPicture canvas = canvasOf(7, 12);
    // The target is only 5 wide, less than two 5-pixel corners, so no centre column 'c' appears.
    // Its height of 11 leaves exactly one row between the top and bottom corners.
    ui::drawNineSlice(canvas, picture, 5, {1, 0, 5, 11});
    const std::vector<std::string> text = textOf(canvas, kKey);
    // Rows 0-4 and 6-10 are the corners; the one row between them is the edge strip.
    for (int y = 0; y < 11; ++y) EXPECT_EQ(text[y], y == 5 ? "-bbbbb-" : "-aaaaa-") << y;
    // Row 11 lies below the 11-row target. Columns 0 and 6 stay background because the target
    // starts at x 1 and is 5 wide.
    EXPECT_EQ(text[11], "-------");
}

// A rectangle of any size and place is cut to its picture and to the canvas before a pixel is
// visited: the 32-bit ends of the range neither overflow nor take longer than the canvas.
TEST(MenuDraw, BlitClipsTheSourceRectangleToItsPicture) {
    const RgbaPicture nine = ninePicture();
    RgbaPicture canvas = canvasOf(4, 3);
    // The source rectangle starts 2 columns before the picture, so cutting it to the picture
    // shifts picture column 0 two places right of the destination x 0.
    ui::blitPicture(canvas, nine, {-2, 3, INT32_MAX, INT32_MAX}, 0, 0);
    // Picture rows 3 to 5 land at canvas rows 0 to 2, picture column 0 at canvas column 2.
    EXPECT_EQ(textOf(canvas, kKey), (std::vector<std::string>{"--bb", "--aa", "--aa"}));
    constexpr int kMin = INT32_MIN;
    constexpr int kMax = INT32_MAX;
    // The extreme values and the values around zero are used both as positions and as sizes. This
    // half checks no pixels: it passes if every call returns.
    const int ends[] = {kMin, kMin + 1, -1, 0, 1, kMax - 1, kMax};
    RgbaPicture other = canvasOf(4, 3);
    for (int a : ends) {
        for (int b : ends) {
            ui::blitPicture(other, nine, {a, b, kMax, kMax}, a, b);
            ui::blitPicture(other, nine, {a, b, b, a}, b, a);
            ui::fillRect(other, {a, b, kMax, kMax}, kKey.at('d'));
            ui::dimRect(other, {b, a, kMax, b});
        }
        // Corners range over the same extremes, including negative and far larger than the 6 x 6
        // picture.
        ui::drawNineSlice(other, nine, a, {0, 0, 4, 3});
    }
}

// A corner from the picture's longer side on draws the same frame as that side; a negative one
// draws as no corner at all.
TEST(MenuDraw, NineSliceCornersBeyondThePicture) {
    const auto framed = [](int corner) {
        RgbaPicture canvas = canvasOf(9, 7);
        ui::drawNineSlice(canvas, ninePicture(), corner, {0, 0, 9, 7});
        return textOf(canvas, kKey);
    };
    // Corner 6 is the picture's longer side and the reference frame. Larger corners must match it,
    // and negative ones must match corner 0.
    const std::vector<std::string> whole = framed(6);
    for (int corner : {7, 1000, INT32_MAX}) EXPECT_EQ(framed(corner), whole) << corner;
    for (int corner : {-1, INT32_MIN}) EXPECT_EQ(framed(corner), framed(0)) << corner;
}

TEST(MenuDraw, MenuTextWidths) {
    EXPECT_EQ(ui::menuTextWidth(ui::MenuFont::kBig, ""), 0);
    EXPECT_EQ(ui::menuTextWidth(ui::MenuFont::kBig, "PAUSED"), 47);
    EXPECT_EQ(ui::menuTextWidth(ui::MenuFont::kSmall, "KEY"), 11);
}

TEST(MenuDraw, ThumbnailTakesTheMostFrequentOpaqueColourTiesToTheSmallest) {
    // Cell 0: one red, one blue, one transparent: a tie, blue is smaller. Cell 1: two green, one
    // red. Cell 2: nothing opaque: black.
    const RgbaPicture picture{9,
                              1,
                              {0xFFFF0000u, 0xFF0000FFu, 0x00FFFFFFu, 0xFF00FF00u, 0xFFFF0000u,
                               0xFF00FF00u, 0x00FFFFFFu, 0x80FFFFFFu, 0x00000000u}};
    // The 9-pixel row is split into 3 cells of 3 pixels. In the third cell, 0x80 white is not
    // opaque, so only the opaque-black fallback remains.
    const RgbaPicture thumb = ui::makeThumbnail(picture, {0, 0, 9, 1}, 3, 1);
    EXPECT_EQ(thumb.pixels, (std::vector<std::uint32_t>{0xFF0000FFu, 0xFF00FF00u, 0xFF000000u}));
}

class ShippedArt : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The art is loaded once for every ShippedArt test and copied into a heap object that
        // TearDownTestSuite deletes.
        art_ = new ui::MenuArt(*ui::loadMenuArt(testing_support::sourceDir() / "data"));
    }
    static void TearDownTestSuite() { delete art_; }
    static ui::MenuArt* art_;
};
ui::MenuArt* ShippedArt::art_ = nullptr;

TEST_F(ShippedArt, LoadsWithItsColoursAndSizes) {
    EXPECT_EQ(art_->colour("white"), 0xFFFFFFFFu);
    EXPECT_EQ(art_->colour("navy"), 0xFF102048u);
    EXPECT_EQ(art_->colour("no such"), ui::kMissingColour);
    EXPECT_EQ(art_->thumbWidth(), 24);
    EXPECT_EQ(art_->thumbHeight(), 12);
    EXPECT_EQ(art_->slider.width, 39);
    EXPECT_EQ(art_->slider.height, 27);
    EXPECT_EQ(art_->panelCorner, 5);
}

// The glyph of a character as text ('#' set), read straight from the font picture.
std::vector<std::string> glyph(const ui::MenuArt& art, int c) {
    std::vector<std::string> rows;
    // The font picture starts at space (32) and holds 16 characters per row in 8 x 8 cells, of
    // which 7 x 7 are read. For 'O' (79), g is 47, so the cell is row 2, column 15, and its
    // top-left pixel is at (120, 16).
    const int g = c - 32;
    for (int y = 0; y < 7; ++y) {
        std::string row;
        for (int x = 0; x < 7; ++x) {
            const std::uint32_t p =
                art.font.pixels[((g / 16) * 8 + y) * art.font.width + (g % 16) * 8 + x];
            // A pixel counts as set when its alpha byte is non-zero, whatever its colour.
            row += (p >> 24) != 0 ? '#' : '-';
        }
        rows.push_back(row);
    }
    return rows;
}

TEST_F(ShippedArt, BigTextDrawsZeroAsOAndUpperCase) {
    RgbaPicture canvas = canvasOf(24, 8);
    // Drawn at y 1, so row 0 must stay blank. Cells are 8 wide: '1' sits in columns 0-6, the space
    // leaves 8-15 empty, '0' appears at 16 as the 'O' glyph, and 'a' would start at 24, off the
    // canvas.
    ui::drawMenuText(canvas, *art_, ui::MenuFont::kBig, 0, 1, "1 0a", kKey.at('d'));
    const std::vector<std::string> text = textOf(canvas, {{'#', kKey.at('d')}});
    EXPECT_EQ(text[0], std::string(24, '-'));
    for (int y = 0; y < 7; ++y) {
        EXPECT_EQ(text[y + 1].substr(0, 7), glyph(*art_, '1')[y]);
        EXPECT_EQ(text[y + 1].substr(8, 8), std::string(8, '-'));
        EXPECT_EQ(text[y + 1].substr(16, 7), glyph(*art_, 'O')[y]);
    }
    RgbaPicture lower = canvasOf(8, 8);
    RgbaPicture upper = canvasOf(8, 8);
    ui::drawMenuText(lower, *art_, ui::MenuFont::kBig, 0, 0, "a", kKey.at('d'));
    ui::drawMenuText(upper, *art_, ui::MenuFont::kBig, 0, 0, "A", kKey.at('d'));
    EXPECT_EQ(lower.pixels, upper.pixels);
}

TEST_F(ShippedArt, SliderLightsOneBarPerStep) {
    // The test treats the top third of the slider picture as the unlit bar and compares each drawn
    // value against it.
    const int rowH = art_->slider.height / 3;
    const auto litColumns = [&](int value) {
        RgbaPicture canvas = canvasOf(39, rowH);
        RgbaPicture empty = canvasOf(39, rowH);
        ui::blitPicture(empty, art_->slider, {0, 0, 39, rowH}, 0, 0);
        ui::drawSlider(canvas, *art_, 0, 0, value, false);
        int last = 0;
        for (int x = 0; x < 39; ++x) {
            for (int y = 0; y < rowH; ++y) {
                // last ends up one past the rightmost column that differs from the unlit bar, so
                // it measures how far the lit part reaches; 0 means nothing lit.
                if (canvas.pixels[y * 39 + x] != empty.pixels[y * 39 + x]) last = x + 1;
            }
        }
        return last;
    };
    EXPECT_EQ(litColumns(0), 0);
    EXPECT_EQ(litColumns(-3), 0);
    for (int value = 1; value <= 10; ++value) {
        EXPECT_GT(litColumns(value), litColumns(value - 1)) << value;
        EXPECT_LE(litColumns(value), value * 4) << value;
    }
}

TEST_F(ShippedArt, SelectedRowWithoutNavyIsMagenta) {
    // The art is copied, so erasing "navy" leaves the suite's shared art untouched.
    ui::MenuArt art = *art_;
    art.palette.erase("navy");
    RgbaPicture canvas = canvasOf(60, 11);
    ui::drawRow(canvas, art, {0, 0, 60, 11}, true, true, "I", true);
    int magenta = 0;
    // Counts pixels drawn in kMissingColour, which colour() returns for a name the palette lacks,
    // as the loading test above checks.
    for (std::uint32_t p : canvas.pixels) magenta += p == ui::kMissingColour;
    EXPECT_GT(magenta, 0);
}

TEST_F(ShippedArt, PageFramePlacesItsContent) {
    RgbaPicture canvas = canvasOf(ui::kMenuCanvasWidth, ui::kMenuCanvasHeight);
    EXPECT_EQ(ui::drawPageFrame(canvas, *art_, 200, 66, "PAUSED", "HINT"),
              (ui::Rect{82, 118, 184, 66}));
    // Tall pages are kept on the picture: y = min(centred, 188 - b).
    EXPECT_EQ(ui::drawPageFrame(canvas, *art_, 320, 134, "LOAD GAME", ""),
              (ui::Rect{22, 84, 304, 134}));
}

// The shipped menu art with its menu.json replaced, in a data root of its own.
struct ArtRoot {
    testing_support::TempDir root;
    // Every shipped menu file is copied first and only menu.json is then overwritten, so each case
    // differs from the shipped art in its document alone.
    explicit ArtRoot(const std::string& document) {
        const std::filesystem::path shipped = testing_support::sourceDir() / "data/assets/UI/menu";
        const std::filesystem::path folder = root.path() / "assets/UI/menu";
        std::filesystem::create_directories(folder);
        for (const auto& entry : std::filesystem::directory_iterator(shipped)) {
            std::filesystem::copy_file(entry.path(), folder / entry.path().filename());
        }
        testing_support::writeText(folder / "menu.json", document);
    }
};

// Corners and bar counts the drawing cannot use are brought within their meaning at load, with one
// warning each, and every page primitive then draws in the time of a shipped one. LONG stands for
// the longer side of the corner's picture (-1 in the expected corners).
TEST(MenuArtLoad, BoundsCornersAndBarsWithAWarning) {
    const struct {
        std::string members;
        // An expected corner of -1 stands for the longer side of that corner's picture, filled in
        // once the art has loaded.
        std::array<int, 4> expected;  // panel, highlight and slot corner, slider bars
        std::string log;
    } cases[] = {
        {R"("panel":{"corner":2147483647})",
         {-1, 2, 2, 10},
         "[warn] menu art: panel corner 2147483647 is outside 0 to LONG; LONG is used\n"},
        {R"("highlight":{"corner":-2147483648})",
         {5, 0, 2, 10},
         "[warn] menu art: highlight corner -2147483648 is outside 0 to LONG; 0 is used\n"},
        {R"("slot":{"corner":-1},"slider":{"bars":0})",
         {5, 2, 0, 10},
         "[warn] menu art: slot corner -1 is outside 0 to LONG; 0 is used\n"
         "[warn] menu art: slider bars 0 is not positive; 10 is used\n"},
        {R"("slider":{"bars":2147483647},"panel":{"corner":3})", {3, 2, 2, INT32_MAX}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.members);
        // The format member comes first so that each case's members follow inside the same object.
        const ArtRoot root(R"({"format":"wobbert-menu-art",)" + c.members + "}");
        testing::internal::CaptureStderr();
        const std::optional<ui::MenuArt> art = ui::loadMenuArt(root.root.path());
        const std::string log = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(art);
        // The shipped corner pictures are square-ish; each warning names its own one's side.
        const RgbaPicture* pictures[] = {&art->panel, &art->highlight, &art->slot};
        std::string expected = c.log;
        std::array<int, 4> corners = c.expected;
        for (std::size_t i = 0; i < 3; ++i) {
            const int side = std::max(pictures[i]->width, pictures[i]->height);
            // The clamped value is taken from the loaded picture's own size, not from a fixed
            // number.
            if (corners[i] == -1) corners[i] = side;
            // LONG is replaced only for a picture whose name appears in the case's log. Each case
            // warns about at most one corner, so one name's side fills every LONG in the text.
            if (c.log.find(i == 0 ? "panel" : (i == 1 ? "highlight" : "slot")) == std::string::npos)
                continue;
            for (std::size_t at; (at = expected.find("LONG")) != std::string::npos;) {
                expected.replace(at, 4, std::to_string(side));
            }
        }
        EXPECT_EQ(log, expected);
        EXPECT_EQ(
            (std::array{art->panelCorner, art->highlightCorner, art->slotCorner, art->sliderBars}),
            corners);
        // Once values are clamped, a whole page with a row, a slot and a slider must draw
        // normally, including with INT32_MAX slider bars; the test only requires these calls to
        // return.
        RgbaPicture canvas = canvasOf(ui::kMenuCanvasWidth, ui::kMenuCanvasHeight);
        const ui::Rect content = ui::drawPageFrame(canvas, *art, 300, 88, "SETTINGS", "HINT");
        ui::drawRow(canvas, *art, {content.x, content.y, content.w, 11}, true, true, "ROW", false);
        ui::drawNineSlice(canvas, art->slot, art->slotCorner,
                          {content.x, content.y + 11, content.w, 14});
        ui::drawSlider(canvas, *art, content.x, content.y + 30, 10, true);
    }
}

TEST(MenuArtLoad, RefusesForeignOrBrokenDocuments) {
    const std::filesystem::path shipped = testing_support::sourceDir() / "data/assets/UI/menu";
    // The documents are not JSON, carry the wrong format tag, or have a palette colour that is not
    // hexadecimal; each must make loading return nothing.
    for (const std::string& document :
         {std::string("not json"), std::string(R"({"format":"other"})"),
          std::string(R"({"format":"wobbert-menu-art","palette":{"white":"#GG0000"}})")}) {
        testing_support::TempDir root;
        const std::filesystem::path folder = root.path() / "assets/UI/menu";
        std::filesystem::create_directories(folder);
        for (const auto& entry : std::filesystem::directory_iterator(shipped)) {
            std::filesystem::copy_file(entry.path(), folder / entry.path().filename());
        }
        testing_support::writeText(folder / "menu.json", document);
        EXPECT_FALSE(ui::loadMenuArt(root.path())) << document;
    }
    testing_support::TempDir missingPicture;
    const std::filesystem::path folder = missingPicture.path() / "assets/UI/menu";
    std::filesystem::create_directories(folder);
    // Only menu.json is copied, so the pictures it uses are absent and loading must fail.
    std::filesystem::copy_file(shipped / "menu.json", folder / "menu.json");
    EXPECT_FALSE(ui::loadMenuArt(missingPicture.path()));
}

}  // namespace

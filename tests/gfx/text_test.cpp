#include <gtest/gtest.h>

#include <string>

#include "gfx/bubble.h"
#include "gfx/screen.h"
#include "gfx/text.h"
#include "gfx_fixture.h"

namespace {

using gfx::IndexedFrame;
using gfx::TextStyle;
using gfx_test::fixtureSet;

int glyphAt(const IndexedFrame& f, int col, int y) {
    return gfx_test::glyphAt({f.pixels.begin(), f.pixels.end()}, gfx::kFrameWidth, col * 8, y);
}

IndexedFrame filled(std::uint8_t v) {
    IndexedFrame f;
    f.pixels.fill(v);
    return f;
}

TEST(DrawText, ZeroIsTheLetterOAndEveryByteTakesAColumn) {
    IndexedFrame f;
    gfx::drawText(f, fixtureSet().font, 5, 50, "A0B", TextStyle::kPlain);
    EXPECT_EQ(glyphAt(f, 5, 50), 'A' - 32);
    EXPECT_EQ(glyphAt(f, 6, 50), 47);
    EXPECT_EQ(glyphAt(f, 7, 50), 'B' - 32);

    // A tab and 'a' (past the 59 glyphs) draw nothing but take their columns.
    IndexedFrame g = filled(9);
    gfx::drawText(g, fixtureSet().font, 1, 0, "\tZa!", TextStyle::kPlain);
    EXPECT_EQ(g.at(8, 0), 9);
    EXPECT_EQ(glyphAt(g, 2, 0), 'Z' - 32);
    EXPECT_EQ(g.at(24, 1), 9);
    EXPECT_EQ(glyphAt(g, 4, 0), 1);
}

TEST(DrawText, PlainPanelAndShadowStyles) {
    // Plain: colours with bits in 0..2 are written, others OR in; a transparent pixel is kept.
    IndexedFrame plain = filled(7);
    gfx::drawText(plain, fixtureSet().font, 0, 0, "Z\"", TextStyle::kPlain);
    EXPECT_EQ(plain.at(1, 1), 1);
    EXPECT_EQ(plain.at(0, 1), 15);
    EXPECT_EQ(plain.at(5, 7), 15);  // 8 OR 7
    EXPECT_EQ(plain.at(6, 7), 4);
    EXPECT_EQ(plain.at(15, 7), 7);  // the corner glyph's transparent pixel

    // Panel: all 64 pixels of a space become 15 or 1; shadow: only the strokes become 1.
    IndexedFrame panel = filled(7);
    IndexedFrame shadow = filled(7);
    gfx::drawText(panel, fixtureSet().font, 0, 0, " ", TextStyle::kPanel);
    gfx::drawText(shadow, fixtureSet().font, 0, 0, " ", TextStyle::kShadow);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool stroke = (x == 0 && y > 0) || (x == 6 && y == 7);
            EXPECT_EQ(panel.at(x, y), stroke ? 1 : 15) << x << "," << y;
            EXPECT_EQ(shadow.at(x, y), stroke ? 1 : 7) << x << "," << y;
        }
    }
    EXPECT_EQ(panel.at(8, 0), 7);
}

TEST(DrawText, ClipsAtTheFrameEdges) {
    IndexedFrame f = filled(9);
    gfx::drawText(f, fixtureSet().font, 39, 196, "AB", TextStyle::kPlain);
    EXPECT_EQ(glyphAt(f, 39, 196), 'A' - 32);
    EXPECT_EQ(f.at(0, 197), 9);     // B does not wrap onto the next row
    EXPECT_EQ(f.at(312, 199), 15);  // A's stroke column, cut after four rows
    IndexedFrame left = filled(9);
    gfx::drawText(left, fixtureSet().font, -1, -4, "AB", TextStyle::kPanel);
    EXPECT_EQ(left.at(0, 0), 1);  // B's row 4, column 0
    EXPECT_EQ(left.at(0, 4), 9);
}

TEST(DrawText, ColumnsAndRowsAtTheEndsOfTheIntRangeDrawNothing) {
    IndexedFrame f = filled(9);
    for (const std::int64_t col :
         {std::int64_t{INT32_MIN}, std::int64_t{INT32_MAX} - 1, std::int64_t{INT32_MAX}}) {
        for (const std::int64_t y : {std::int64_t{INT32_MIN} * 8, std::int64_t{INT32_MAX} * 8}) {
            gfx::drawText(f, fixtureSet().font, col, y, "AB", TextStyle::kPlain);
            gfx::drawText(f, fixtureSet().font, col, 0, "AB", TextStyle::kPanel);
        }
    }
    EXPECT_EQ(f.pixels, filled(9).pixels);
}

// Only the characters whose cells meet the frame are drawn: a text starting left of the frame, or
// running past it, gives exactly the picture of its visible part, whatever its length.
TEST(DrawText, OnlyTheCellsInsideTheFrameAreDrawn) {
    const std::string mega(std::size_t{1} << 20, 'B');
    const struct {
        std::int64_t col;
        std::string text;
        std::int64_t visibleCol;
        std::string visible;
    } cases[] = {
        {-3, "ABCDE", 0, "DE"},
        {0, mega, 0, mega.substr(0, 40)},
        {-(std::int64_t{1} << 20) + 2, mega + "A", 0, "BBA"},
        {38, "ABC", 38, "AB"},
        {-2, "AB", 0, ""},
        {40, "AB", 0, ""},
    };
    for (const auto& c : cases) {
        for (TextStyle style : {TextStyle::kPlain, TextStyle::kPanel, TextStyle::kShadow}) {
            IndexedFrame drawn = filled(9);
            IndexedFrame expected = filled(9);
            gfx::drawText(drawn, fixtureSet().font, c.col, 20, c.text, style);
            gfx::drawText(expected, fixtureSet().font, c.visibleCol, 20, c.visible, style);
            EXPECT_TRUE(drawn.pixels == expected.pixels) << c.col << " " << c.text.size();
        }
    }
}

TEST(DrawScreen, HeaderRoomLogoAndTextList) {
    gfx::FrameRenderer r(fixtureSet(), gfx_test::fixtureWorld());
    IndexedFrame f = filled(9);
    gfx::drawScreen(r, f, "title", "title");
    EXPECT_EQ(f.at(0, 0), 5);  // header tile 5
    EXPECT_EQ(f.at(300, 31), 5);
    EXPECT_EQ(f.at(0, 32), 2);  // room 1: tile 2 from row 32
    EXPECT_EQ(f.at(300, 191), 2);
    EXPECT_EQ(f.at(0, 192), 15);  // the fill below
    EXPECT_EQ(f.at(113, 5), 3);   // logo at (112, 4)
    EXPECT_EQ(f.at(119, 5), 5);   // its transparent column
    EXPECT_EQ(glyphAt(f, 2, 176), 'A' - 32);
    EXPECT_EQ(glyphAt(f, 3, 176), 'B' - 32);
    EXPECT_EQ(f.at(32 + 1, 177), 15);  // "C" in panel style after the two letters
    EXPECT_EQ(f.at(32, 177), 1);

    // An unknown screen leaves the frame alone but for the logo.
    IndexedFrame g = filled(9);
    gfx::drawScreen(r, g, "nope", "nope");
    IndexedFrame expected = filled(9);
    for (int y = 4; y < 8; ++y) {
        for (int x = 112; x < 119; ++x) expected.at(x, y) = 3;
    }
    EXPECT_EQ(g.pixels, expected.pixels);
}

sim::DrawCommand bubble(int col, int row, unsigned tail, std::string text) {
    sim::DrawCommand c;
    c.kind = sim::kDrawBubble;
    c.p1 = col;
    c.p2 = row;
    c.p3 = tail;
    c.text = std::move(text);
    return c;
}

std::vector<int> glyphRow(const IndexedFrame& f, int col, int y, int n) {
    std::vector<int> v;
    for (int i = 0; i < n; ++i) v.push_back(glyphAt(f, col + i, y));
    return v;
}

// Glyph numbers of the bubble pieces (code - 32).
constexpr int kTL = 2, kT = 10, kTR = 3, kL = 13, kR = 15, kBL = 4, kB = 11, kBR = 5;

TEST(Bubble, LinesInsideEdgesWithATail) {
    gfx::FrameRenderer r(fixtureSet(), gfx_test::fixtureWorld());
    IndexedFrame f;
    gfx::drawBubble(r, f, bubble(3, 2, 0x85, "ABC\nDEF"));
    EXPECT_EQ(glyphRow(f, 3, 16, 5), (std::vector<int>{kTL, kT, kT, kT, kTR}));
    EXPECT_EQ(glyphRow(f, 3, 24, 5), (std::vector<int>{kL, 33, 34, 35, kR}));
    EXPECT_EQ(glyphRow(f, 3, 32, 5), (std::vector<int>{kL, 36, 37, 38, kR}));
    EXPECT_EQ(glyphRow(f, 3, 40, 5), (std::vector<int>{kBL, kB, kB, kB, kBR}));
    // "&'" at column 5 over the bottom line's last row.
    EXPECT_EQ(glyphRow(f, 5, 47, 2), (std::vector<int>{'&' - 32, '\'' - 32}));
    EXPECT_EQ(f.at(40, 54), 15);
    EXPECT_EQ(f.at(40, 55), 0);

    IndexedFrame other;
    gfx::drawBubble(r, other, bubble(3, 2, 0x05, "ABC\nDEF"));
    EXPECT_EQ(glyphRow(other, 5, 47, 2), (std::vector<int>{'=' - 32, '<' - 32}));
}

TEST(Bubble, TopAndBottomFollowTheFirstAndLastLines) {
    gfx::FrameRenderer r(fixtureSet(), gfx_test::fixtureWorld());
    IndexedFrame f = filled(9);
    gfx::drawBubble(r, f, bubble(0, 0, 40, "AB\nCDE"));
    EXPECT_EQ(glyphRow(f, 0, 0, 4), (std::vector<int>{kTL, kT, kT, kTR}));
    EXPECT_EQ(f.at(4 * 8 + 1, 1), 9);  // the top is one character narrower
    EXPECT_EQ(glyphRow(f, 0, 8, 4), (std::vector<int>{kL, 33, 34, kR}));
    EXPECT_EQ(glyphRow(f, 0, 24, 5), (std::vector<int>{kBL, kB, kB, kB, kBR}));

    // An empty text is one empty line; a final line feed gives a final empty line, whose
    // bottom edge still has one piece.
    IndexedFrame e = filled(9);
    gfx::drawBubble(r, e, bubble(0, 0, 40, ""));
    EXPECT_EQ(glyphRow(e, 0, 0, 2), (std::vector<int>{kTL, kTR}));
    EXPECT_EQ(glyphRow(e, 0, 8, 2), (std::vector<int>{kL, kR}));
    EXPECT_EQ(glyphRow(e, 0, 16, 3), (std::vector<int>{kBL, kB, kBR}));
    IndexedFrame t = filled(9);
    gfx::drawBubble(r, t, bubble(0, 0, 40, "AB\n"));
    EXPECT_EQ(glyphRow(t, 0, 16, 2), (std::vector<int>{kL, kR}));
    EXPECT_EQ(glyphRow(t, 0, 24, 3), (std::vector<int>{kBL, kB, kBR}));
}

// A script may place a bubble anywhere in the 32-bit range: off the frame it draws nothing, and
// one reaching in from above shows only its rows on the frame.
TEST(Bubble, PlacesAtTheEndsOfTheRangeAreClipped) {
    gfx::FrameRenderer r(fixtureSet(), gfx_test::fixtureWorld());
    for (const std::int32_t place : {INT32_MIN, INT32_MIN + 1, INT32_MAX - 1, INT32_MAX}) {
        IndexedFrame f = filled(9);
        gfx::drawBubble(r, f, bubble(place, place, 0x05, "AB"));
        gfx::drawBubble(r, f, bubble(3, place, 0x85, "AB\nCD"));
        EXPECT_EQ(f.pixels, filled(9).pixels) << place;
    }
    IndexedFrame f;
    gfx::drawBubble(r, f, bubble(3, -2, 0x05, "AB"));  // the top and the line above the frame
    EXPECT_EQ(glyphRow(f, 3, 0, 4), (std::vector<int>{kBL, kB, kB, kBR}));
}

TEST(Bubble, MaskCoversTheBoxButNotItsTransparentCorners) {
    gfx::FrameRenderer r(fixtureSet(), gfx_test::fixtureWorld());
    const sim::DrawCommand c = bubble(3, 2, 0x85, "ABC\nDEF");
    const gfx::BubbleMask mask = gfx::bubbleMask(r, c);
    ASSERT_EQ(mask.size(), 64000u);
    auto at = [&](int x, int y) { return mask[static_cast<std::size_t>(y * 320 + x)]; };
    EXPECT_EQ(at(25, 17), 1);  // white inside of the corner piece
    EXPECT_EQ(at(24, 17), 1);  // its black stroke
    EXPECT_EQ(at(31, 23), 0);  // the corner's transparent pixel
    EXPECT_EQ(at(31, 47), 0);  // the bottom-left corner's
    EXPECT_EQ(at(41, 50), 1);  // the tail
    EXPECT_EQ(at(23, 17), 0);  // left of the box
    EXPECT_EQ(at(64, 17), 0);  // right of the box
    int marked = 0;
    for (auto m : mask) marked += m;
    // 5 x 4 cells and the two tail cells below the box, less the four transparent corners and
    // the one overlapping row.
    EXPECT_EQ(marked, 5 * 4 * 64 + 2 * 64 - 4 - 2 * 8);
}

}  // namespace

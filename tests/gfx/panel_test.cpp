#include <gtest/gtest.h>

#include <string>

#include "gfx/frame_renderer.h"
#include "gfx_fixture.h"

namespace {

using gfx::IndexedFrame;
using gfx_test::kPanelColour;
using sim::DrawCommand;

IndexedFrame panelFrame(const sim::DrawCommand& command) {
    IndexedFrame frame;
    gfx::drawPanel(frame, gfx_test::fixtureSet(), gfx_test::fixtureWorld(), command);
    return frame;
}

sim::DrawCommand panelCommand(int room, int lives, unsigned energy, unsigned score) {
    sim::DrawCommand c;
    c.kind = sim::kDrawPanel;
    c.p1 = room;
    c.p2 = lives;
    c.p3 = energy;
    c.p4 = score;
    return c;
}

struct EnergyCase {
    unsigned energy;
    std::array<int, 6> lit;  // lit pixels of each 8-pixel column, from the left
};

class EnergyBar : public testing::TestWithParam<EnergyCase> {};

// With the shipped masks 5, 5, 7, 7, 9, 9 over the panel colour 9: a lit pixel is 9 OR mask, an
// unlit one 9 AND NOT mask, on rows 6 to 13 only.
TEST_P(EnergyBar, LightsPixelsFromTheLeftWithEachColumnsPlanes) {
    const EnergyCase& c = GetParam();
    const IndexedFrame frame = panelFrame(panelCommand(-1, 0, c.energy, 0));
    const int masks[6] = {5, 5, 7, 7, 9, 9};
    for (int col = 0; col < 6; ++col) {
        for (int i = 0; i < 8; ++i) {
            const int x = 176 + 8 * col + i;
            const int expected =
                i < c.lit[col] ? (kPanelColour | masks[col]) : (kPanelColour & ~masks[col]);
            for (int y = 6; y <= 13; ++y) {
                ASSERT_EQ(frame.at(x, y), expected) << "energy " << c.energy << " x " << x;
            }
            EXPECT_EQ(frame.at(x, 5), kPanelColour);
            EXPECT_EQ(frame.at(x, 14), kPanelColour);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, EnergyBar,
                         testing::Values(EnergyCase{9, {8, 1, 0, 0, 0, 0}},
                                         EnergyCase{48, {8, 8, 8, 8, 8, 8}},
                                         EnergyCase{1, {1, 0, 0, 0, 0, 0}},
                                         EnergyCase{0, {0, 0, 0, 0, 0, 0}},
                                         EnergyCase{500, {8, 8, 8, 8, 8, 8}}));

// The fixture font writes its glyph number in row 0; a score digit's strokes are colour 1.
int scoreGlyph(const IndexedFrame& frame, int k) {
    int g = 0;
    for (int j = 0; j < 6; ++j) {
        if (frame.at(136 + 8 * k + j, 13) == 1) g |= 1 << j;
    }
    return g;
}

TEST(PanelScore, ShowsHalfTheScoreWithZerosAsTheLetterO) {
    // 200 shows 100: glyph 17 ('1') and twice glyph 47 (the letter O).
    IndexedFrame frame = panelFrame(panelCommand(-1, 0, 0, 200));
    EXPECT_EQ(scoreGlyph(frame, 0), 17);
    EXPECT_EQ(scoreGlyph(frame, 1), 47);
    EXPECT_EQ(scoreGlyph(frame, 2), 47);
    // Colour 1 on colour 15: column 0 of the glyph is a stroke, column 1 background.
    EXPECT_EQ(frame.at(136, 15), 1);
    EXPECT_EQ(frame.at(137, 15), 15);
    EXPECT_EQ(frame.at(137, 12), kPanelColour);
    EXPECT_EQ(frame.at(137, 21), kPanelColour);

    frame = panelFrame(panelCommand(-1, 0, 0, 255));  // 127
    EXPECT_EQ(scoreGlyph(frame, 0), 17);
    EXPECT_EQ(scoreGlyph(frame, 1), 18);
    EXPECT_EQ(scoreGlyph(frame, 2), 23);
}

TEST(PanelLives, IconsThenEmptySlotsUpToX224) {
    struct Case {
        int lives;
        std::vector<int> icons, empty;
    };
    const Case cases[] = {
        {0, {}, {176, 192, 208}},
        {2, {176, 192}, {208}},
        {12, {176, 192, 208, 224, 240, 256, 272, 288, 304}, {}},
    };
    for (const Case& c : cases) {
        const IndexedFrame frame = panelFrame(panelCommand(-1, c.lives, 0, 0));
        for (int x = 176; x < 320; x += 16) {
            int expected = kPanelColour;
            if (std::find(c.icons.begin(), c.icons.end(), x) != c.icons.end()) {
                expected = gfx_test::kLifeColour;
            } else if (std::find(c.empty.begin(), c.empty.end(), x) != c.empty.end()) {
                expected = gfx_test::kEmptyColour;
            }
            EXPECT_EQ(frame.at(x + 8, 24), expected) << "lives " << c.lives << " x " << x;
        }
    }
}

TEST(PanelRoomName, CentredInTwentyCharactersOrDrawnWholeWhenLonger) {
    const std::vector<std::uint8_t> empty(10);
    IndexedFrame frame = panelFrame(panelCommand(0, 0, 0, 0));  // "HALL": 8 spaces first
    for (int col = 1; col <= 20; ++col) {
        const int expected = col >= 9 && col <= 12 ? "HALL"[col - 9] - 32 : 0;
        EXPECT_EQ(gfx_test::glyphAt({frame.pixels.begin(), frame.pixels.end()}, 320, col * 8, 32),
                  expected)
            << col;
    }
    EXPECT_EQ(frame.at(21 * 8, 33), kPanelColour);
    EXPECT_EQ(frame.at(0, 33), kPanelColour);

    frame = panelFrame(panelCommand(3, 0, 0, 0));  // 25 letters A to Y, no spaces added
    const std::vector<std::uint8_t> pixels(frame.pixels.begin(), frame.pixels.end());
    for (int i = 0; i < 25; ++i) {
        EXPECT_EQ(gfx_test::glyphAt(pixels, 320, (1 + i) * 8, 32), 'A' + i - 32) << i;
    }
    EXPECT_EQ(frame.at(26 * 8, 33), kPanelColour);

    frame = panelFrame(panelCommand(5, 0, 0, 0));  // no such room: no name field at all
    EXPECT_EQ(frame.at(8, 33), kPanelColour);
}

// A name of a megabyte is drawn as its first 40 characters are: the 39 the frame shows from
// column 1.
TEST(PanelRoomName, AMegabyteNameDrawsWhatTheFrameShows) {
    world::World w = gfx_test::fixtureWorld();
    const sim::DrawCommand command = panelCommand(3, 0, 0, 0);
    IndexedFrame expected;
    w.rooms[3].name.assign(39, 'K').push_back('X');
    gfx::drawPanel(expected, gfx_test::fixtureSet(), w, command);
    w.rooms[3].name.assign(39, 'K').append(std::size_t{1} << 20, 'Y');
    IndexedFrame drawn;
    gfx::drawPanel(drawn, gfx_test::fixtureSet(), w, command);
    EXPECT_TRUE(drawn.pixels == expected.pixels);
    EXPECT_EQ(gfx_test::glyphAt({drawn.pixels.begin(), drawn.pixels.end()}, 320, 39 * 8, 32),
              'K' - 32);
}

TEST(PanelInventory, DrawsEveryItemAndTheCommandRestoresTheSlots) {
    sim::DrawCommand c = panelCommand(-1, 0, 0, 0);
    c.items = {{2, 0, 0}, {-1, 0, 0}, {6, 0, 0}, {0, 0, 0}};  // -1 and 6 are not items
    IndexedFrame frame = panelFrame(c);
    EXPECT_EQ(frame.at(16 + 5, 8 + 5), 3);         // item 2 is colour 3
    EXPECT_EQ(frame.at(16, 8), kPanelColour);      // its transparent corner
    EXPECT_EQ(frame.at(17, 8), kPanelColour | 2);  // its OR pixel
    EXPECT_EQ(frame.at(32 + 5, 13), kPanelColour);
    EXPECT_EQ(frame.at(48 + 5, 13), kPanelColour);
    EXPECT_EQ(frame.at(64 + 5, 13), 1);  // a fourth item is drawn too

    gfx::drawInventory(frame, gfx_test::fixtureSet(), {{1, 0, 0}});
    EXPECT_EQ(frame.at(16 + 5, 13), 2);
    EXPECT_EQ(frame.at(64 + 5, 13), 1);  // outside the three slots: left alone
}

}  // namespace

/*
 * Tests loadFilmStrip and presentPicture, which turn the 320 x 200 indexed frame into a 32-bit
 * picture framed by a film-strip image, and the panel animation in slideList and
 * updateFilmStripPanel. StripRoot writes the strip and title RGBA PNGs into a temporary data root,
 * and strip() loads one shared strip from it. The Present fixture points a PresentInput at its own
 * members, so each test edits the frame, caption or panel cache and calls presentPicture again.
 * Expected colours come from colour(), which maps a palette index through the fixture's 6-bit DAC
 * values.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "gfx/core/palette.h"
#include "gfx/core/png.h"
#include "gfx/film_strip.h"
#include "gfx_fixture.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using gfx::IndexedFrame;
using gfx::RgbaPicture;
using gfx_test::capturedLog;
using gfx_test::fixtureSet;
using gfx_test::fixtureWorld;
using testing_support::TempDir;

// Pixels are packed alpha, red, green, blue from the top byte down, as colour() builds them; alpha
// 0xFF is opaque.
constexpr std::uint32_t kStripColour = 0xFF102030u;
constexpr std::uint32_t kTitleColour = 0xFF00FF00u;
constexpr std::uint32_t kBlack = 0xFF000000u;

// Fills the picture with colour and its top-left 10 x 10 block with corner when that is non-zero.
// A failed save fails the test from inside this helper.
void writeRgba(const fs::path& path, int w, int h, std::uint32_t colour, std::uint32_t corner = 0) {
    fs::create_directories(path.parent_path());
    RgbaPicture p{w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w * h), colour)};
    for (int y = 0; y < 10 && y < h; ++y) {
        for (int x = 0; x < 10 && x < w; ++x)
            p.pixels[static_cast<std::size_t>(y * w + x)] = corner ? corner : colour;
    }
    ASSERT_TRUE(gfx::saveRgbaPng(path, p));
}

// A strip whose frame picture is kStripColour and whose title frame is transparent but for a
// 10 x 10 block at its corner.
struct StripRoot {
    TempDir dir;
    // Width 348 is the size loadFilmStrip accepts; the load test passes 347 to get the error, and
    // title false leaves the title frame out.
    StripRoot(int w = 348, bool title = true) {
        writeRgba(dir / "assets/UI/frame_transparent.png", w, 240, kStripColour);
        if (title)
            writeRgba(dir / "assets/UI/title_frame.png", 348, 240, 0x00FFFFFFu, kTitleColour);
    }
};

const gfx::FilmStrip& strip() {
    // The root is built once and lives as long as the strip. The loaded optional is dereferenced
    // directly, so this root has to load.
    static StripRoot root;
    static const gfx::FilmStrip s =
        *gfx::loadFilmStrip(root.dir.path(), fixtureSet(), fixtureWorld());
    return s;
}

std::uint32_t colour(int v) {
    const gfx::DacPalette& p = fixtureSet().palette;
    // Three DAC values per palette entry: index v reads p[3v] to p[3v + 2], each widened by
    // dacToRgb8 before packing with full alpha.
    const std::size_t i = static_cast<std::size_t>(v) * 3;
    return kBlack | gfx::dacToRgb8(p[i]) << 16 | gfx::dacToRgb8(p[i + 1]) << 8 |
           gfx::dacToRgb8(p[i + 2]);
}

std::uint32_t at(const RgbaPicture& p, int x, int y) {
    return p.pixels[static_cast<std::size_t>(y * p.width + x)];
}

TEST(FilmStripLoad, AWronglySizedStripMeansNoStrip) {
    StripRoot root(347);
    std::optional<gfx::FilmStrip> s;
    const std::string log =
        capturedLog([&] { s = gfx::loadFilmStrip(root.dir.path(), fixtureSet(), fixtureWorld()); });
    EXPECT_FALSE(s.has_value());
    EXPECT_EQ(log, "[error] " + (root.dir / "assets/UI/frame_transparent.png").generic_string() +
                       ": 347x240, expected 348x240\n");

    // Without a strip the frame is presented bare, and message lines are not shown.
    IndexedFrame frame;
    // The test expects value 17 to show palette entry 1 in the bare picture, and the centre to
    // stay entry 0 because the message line is not drawn without a strip.
    frame.at(3, 4) = 17;
    const gfx::DacPalette palette = fixtureSet().palette;
    const std::vector<std::string> lines{"SAVED"};
    gfx::PresentInput in;
    in.frame = &frame;
    in.shownPalette = &palette;
    in.messageLines = &lines;
    const RgbaPicture p = gfx::presentPicture(in, nullptr);
    EXPECT_EQ(p.width, 320);
    EXPECT_EQ(p.height, 200);
    EXPECT_EQ(at(p, 3, 4), colour(1));
    EXPECT_EQ(at(p, 160, 100), colour(0));
}

TEST(FilmStripLoad, MissingTitleFrameKeepsTheStripAndIconsAreMade) {
    StripRoot root(348, false);
    std::optional<gfx::FilmStrip> s;
    const std::string log =
        capturedLog([&] { s = gfx::loadFilmStrip(root.dir.path(), fixtureSet(), fixtureWorld()); });
    ASSERT_TRUE(s.has_value());
    EXPECT_FALSE(s->titleFrame.has_value());
    EXPECT_NE(log.find("[error] assets/UI/title_frame.png missing or not 348x240: the title "
                       "without its film strip\n"),
              std::string::npos)
        << log;
    // Tile pixels of colour 10 become transparent (the fixture tiles' corners).
    EXPECT_EQ(s->lifeIcon[0], -1);
    EXPECT_EQ(s->lifeIcon[17], gfx_test::kLifeColour);
    EXPECT_EQ(s->emptySlot[255], -1);
    EXPECT_EQ(s->emptySlot[100], gfx_test::kEmptyColour);

    // A root with no strip picture gives no strip; the log is captured so its error stays out of
    // the test output.
    TempDir empty;
    capturedLog([&] {
        EXPECT_FALSE(gfx::loadFilmStrip(empty.path(), fixtureSet(), fixtureWorld()).has_value());
    });
}

// Members give a zeroed frame and caption, the fixture palette as shown palette, and a default
// cache that the play test finds invalid.
class Present : public testing::Test {
  protected:
    IndexedFrame frame;
    IndexedFrame caption;
    gfx::DacPalette shown = fixtureSet().palette;
    gfx::PanelCache cache;
    gfx::FilmStripPanelState panel;
    gfx::PresentInput in;

    void SetUp() override {
        in.frame = &frame;
        in.shownPalette = &shown;
        in.panel = &cache;
        in.panelState = &panel;
        in.caption = &caption;
    }
};

TEST_F(Present, ScreenAndTitleCompositions) {
    frame.pixels.fill(3);
    caption.at(5, 2) = 16 + 4;  // low four bits 4
    caption.at(6, 2) = 16;      // low four bits 0: not drawn
    in.fullScreen = true;

    // Full screen: the frame fills x 14 to 333 and y 20 to 219 of the picture, with black around
    // it.
    RgbaPicture p = gfx::presentPicture(in, &strip());
    EXPECT_EQ(at(p, 14, 20), colour(3));
    EXPECT_EQ(at(p, 333, 219), colour(3));
    EXPECT_EQ(at(p, 13, 20), kBlack);
    EXPECT_EQ(at(p, 14, 220), kBlack);
    EXPECT_EQ(at(p, 14 + 5, 226 + 2), kBlack);  // the caption belongs to the title only

    in.title = true;
    // Title mode moves the frame up to y 14 and keeps the title frame's green corner at (5, 5). It
    // draws the caption at y 207 wherever the caption's low four bits are non-zero.
    p = gfx::presentPicture(in, &strip());
    EXPECT_EQ(at(p, 14, 14), colour(3));
    EXPECT_EQ(at(p, 5, 5), kTitleColour);
    EXPECT_EQ(at(p, 14 + 5, 207 + 2), colour(4));
    EXPECT_EQ(at(p, 14 + 6, 207 + 2), colour(3));

    gfx::FilmStrip noTitle = strip();
    noTitle.titleFrame.reset();
    // Without a title frame the title uses the full-screen placement, and the caption moves down
    // to y 226.
    p = gfx::presentPicture(in, &noTitle);
    EXPECT_EQ(at(p, 14, 20), colour(3));
    EXPECT_EQ(at(p, 5, 5), kBlack);
    EXPECT_EQ(at(p, 14 + 5, 226 + 2), colour(4));
}

TEST_F(Present, PlayShowsThePlayAreaAndTheBubblesPanelRows) {
    frame.pixels.fill(6);
    // Play mode: frame row r lands on picture row r + 26, so rows 40 to 199 fill y 66 to 225 and
    // the strip covers everything above.
    RgbaPicture p = gfx::presentPicture(in, &strip());
    ASSERT_EQ(p.width, 348);
    EXPECT_EQ(at(p, 14, 66), colour(6));
    EXPECT_EQ(at(p, 333, 225), colour(6));
    EXPECT_EQ(at(p, 14, 65), kStripColour);
    EXPECT_EQ(at(p, 20, 30), kStripColour);  // invalid cache: no panel drawn

    // A bubble reaching up to frame row 30: its rows 30 to 39 appear at 56 to 65.
    gfx::BubbleMask mask(64000, 0);
    for (int y = 30; y < 50; ++y) mask[static_cast<std::size_t>(y * 320 + 100)] = 1;
    // Only masked pixels above the play area cut through the strip: column 100 appears at x 114,
    // while x 115 keeps the strip.
    in.bubbleMask = &mask;
    p = gfx::presentPicture(in, &strip());
    EXPECT_EQ(at(p, 114, 55), kStripColour);
    EXPECT_EQ(at(p, 114, 56), colour(6));
    EXPECT_EQ(at(p, 114, 65), colour(6));
    EXPECT_EQ(at(p, 115, 60), kStripColour);
}

TEST_F(Present, PanelInTheStripsStyle) {
    // Read from the probes: the 30 caps the gauge, 200 is the score, and the three inventory slots
    // hold item 2, nothing, and item 1.
    cache = gfx::PanelCache{true, 0, 2, 30, 200, {2, -1, 1}};
    panel.easedEnergy = 10.7;  // the gauge shows the smaller of 10 and 30
    const RgbaPicture p = gfx::presentPicture(in, &strip());
    // Inventory: item 2 (colour 3) at x 8, item 1 (colour 2) at x 40; transparent corner kept.
    EXPECT_EQ(at(p, 8 + 5, 17 + 5), colour(3));
    EXPECT_EQ(at(p, 8, 17), kStripColour);
    EXPECT_EQ(at(p, 9, 17), colour(2));  // an OR pixel counts as value - 16
    EXPECT_EQ(at(p, 24 + 5, 22), kStripColour);
    EXPECT_EQ(at(p, 40 + 5, 22), colour(2));
    // Score 200 shows 1, O, O at x 117: strokes colour 1, the rest colour 15.
    EXPECT_EQ(at(p, 117, 23), colour(1));
    EXPECT_EQ(at(p, 118, 23), colour(15));
    EXPECT_EQ(at(p, 117 + 8, 22), colour(1));  // 'O' is glyph 47: bit 0 set in row 0
    // Energy gauge: columns 182 + 10 on are black.
    EXPECT_EQ(at(p, 191, 14), kStripColour);
    EXPECT_EQ(at(p, 192, 14), kBlack);
    EXPECT_EQ(at(p, 227, 20), kBlack);
    EXPECT_EQ(at(p, 228, 20), kStripColour);
    // Lives: two icons and an empty slot, their transparent corners skipped.
    EXPECT_EQ(at(p, 181 + 5, 23 + 5), colour(gfx_test::kLifeColour));
    EXPECT_EQ(at(p, 198 + 5, 23 + 5), colour(gfx_test::kLifeColour));
    EXPECT_EQ(at(p, 215 + 5, 23 + 5), colour(gfx_test::kEmptyColour));
    EXPECT_EQ(at(p, 181, 23), kStripColour);
    // "HALL" centred in 223 pixels: x = (223 - 32) / 2 + 6 = 101, inverted colours.
    EXPECT_EQ(at(p, 101, 42), ~colour(15) | kBlack);
    EXPECT_EQ(at(p, 101 + 1, 42), ~colour(1) | kBlack);
    EXPECT_EQ(at(p, 100, 42), kStripColour);
}

TEST_F(Present, LongRoomNamesStartAtX6) {
    world::World w = fixtureWorld();
    w.rooms[0].name = std::string(27, 'A');
    gfx::FilmStrip s = strip();
    s.world = &w;
    cache = gfx::PanelCache{true, 0, 0, 0, 0, {-1, -1, -1}};
    RgbaPicture p = gfx::presentPicture(in, &s);
    EXPECT_EQ(at(p, 9, 42), ~colour(15) | kBlack);  // 27 letters: (223 - 216) / 2 + 6 = 9
    w.rooms[0].name = std::string(28, 'A').append(" B");
    p = gfx::presentPicture(in, &s);
    EXPECT_EQ(at(p, 6, 42), ~colour(15) | kBlack);
    EXPECT_EQ(at(p, 6 + 8 * 28, 42), kStripColour);  // the space is skipped
    EXPECT_EQ(at(p, 6 + 8 * 29, 42), ~colour(15) | kBlack);
    // A name of a megabyte shows what its first 43 characters show (x 6 to 349).
    w.rooms[0].name = std::string(43, 'A');
    const RgbaPicture expected = gfx::presentPicture(in, &s);
    w.rooms[0].name = std::string(43, 'A').append(std::size_t{1} << 20, 'B');
    // 43 letters end at x 6 + 43 * 8 = 350, so characters after them change no pixel.
    EXPECT_TRUE(gfx::presentPicture(in, &s).pixels == expected.pixels);
}

TEST_F(Present, MessageBoxIsCentredOnThePlayWindow) {
    const std::vector<std::string> lines{"SAVE", "SLOT READY"};
    in.messageLines = &lines;
    const RgbaPicture p = gfx::presentPicture(in, &strip());
    // n = 80, h = 22: box 96 x 33 at (126, 129).
    const int bx = 126, by = 129;
    EXPECT_EQ(at(p, bx - 1, by), colour(0));  // the play window around the box
    EXPECT_EQ(at(p, bx, by), kBlack);
    EXPECT_EQ(at(p, bx + 1, by + 1), 0xFFFFFFFFu);
    EXPECT_EQ(at(p, bx + 94, by + 20), 0xFFFFFFFFu);
    EXPECT_EQ(at(p, bx + 95, by + 20), kBlack);
    EXPECT_EQ(at(p, bx + 96, by + 20), colour(0));
    EXPECT_EQ(at(p, bx + 50, by + 31), 0xFFFFFFFFu);
    EXPECT_EQ(at(p, bx + 50, by + 32), kBlack);
    EXPECT_EQ(at(p, bx + 50, by + 33), colour(0));
    // The short line starts 24 pixels right of the long one (stroke column 0 of each glyph).
    EXPECT_EQ(at(p, bx + 32, by + 8), ~colour(15) | kBlack);
    EXPECT_EQ(at(p, bx + 31, by + 8), kBlack);
    EXPECT_EQ(at(p, bx + 8, by + 19), ~colour(15) | kBlack);
    EXPECT_EQ(at(p, bx + 7, by + 19), kBlack);
}

TEST(SlideList, EasesTheItemsOneSlotToTheRight) {
    // Pairs of slide counter and expected offset. The entering item sits one 16-pixel slot left of
    // the first old item and the old items follow 16 apart. The offset eases from 0 at counters 0
    // and 3 to 16 at counter 17.
    const std::pair<int, int> cases[] = {{0, 0}, {3, 0}, {6, 2}, {9, 8}, {12, 14}, {17, 16}};
    gfx::FilmStripPanelState s;
    s.entering = 7;
    s.previous = {1, 2, 3};
    for (auto [counter, f] : cases) {
        s.slide = counter;
        const auto list = gfx::slideList(s);
        EXPECT_EQ(list[0], (gfx::StripEntry{7, f - 16})) << counter;
        EXPECT_EQ(list[1], (gfx::StripEntry{1, f})) << counter;
        EXPECT_EQ(list[3], (gfx::StripEntry{3, f + 32})) << counter;
    }
}

TEST(FilmStripPanel, EnergyRisesSmoothlyWithARunOfSoundsAndDropsAtOnce) {
    gfx::FilmStripPanelState s;
    gfx::PanelCache cache{true, 0, 3, 46, 0, {-1, -1, -1}};
    std::vector<gfx::SoundRequest> sounds;
    gfx::updateFilmStripPanel(s, cache, false, 46, sounds);
    // One call from 0 moves the gauge by 46 / 140, so it climbs by the target over 140 per call
    // and needs about 140 calls to reach 46.
    EXPECT_DOUBLE_EQ(s.easedEnergy, 46.0 / 140);
    int steps = 1;
    while (s.easedEnergy < 46 && steps < 200) {
        gfx::updateFilmStripPanel(s, cache, false, 46, sounds);
        ++steps;
    }
    EXPECT_NEAR(steps, 140, 1);
    // While it climbs, 19 energy sounds are requested, with levels 2 to 20 in order.
    ASSERT_EQ(sounds.size(), 19u);
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        EXPECT_EQ(sounds[i], (gfx::SoundRequest{gfx::kEnergySound, static_cast<int>(i) + 2}));
    }

    sounds.clear();
    cache.energy = 0;
    // A drop takes one call: the gauge goes straight to 0, and 19 sounds run back down from level
    // 19 to 1.
    gfx::updateFilmStripPanel(s, cache, false, 46, sounds);
    EXPECT_EQ(s.easedEnergy, 0.0);
    ASSERT_EQ(sounds.size(), 19u);
    EXPECT_EQ(sounds.front().level, 19);
    EXPECT_EQ(sounds.back().level, 1);

    // Nothing moves on a full screen or before the panel was drawn.
    sounds.clear();
    cache.energy = 46;
    gfx::updateFilmStripPanel(s, cache, true, 46, sounds);
    cache.valid = false;
    gfx::updateFilmStripPanel(s, cache, false, 46, sounds);
    EXPECT_EQ(s.easedEnergy, 0.0);
    EXPECT_TRUE(sounds.empty());
}

TEST(FilmStripPanel, ANewFirstItemSlidesInForEighteenSteps) {
    gfx::FilmStripPanelState s;
    gfx::PanelCache cache{true, 0, 3, 0, 0, {1, 2, 3}};
    std::vector<gfx::SoundRequest> sounds;
    gfx::updateFilmStripPanel(s, cache, false, 46, sounds);
    EXPECT_EQ(s.slide, -1);  // (-1, -1, -1) to (1, 2, 3) is no shift
    cache.inventory = {4, 1, 2};
    // Item 4 enters at the front and 1 and 2 move one slot right. That is a shift, so the slide
    // starts at 0 and the old list is kept as previous.
    gfx::updateFilmStripPanel(s, cache, false, 46, sounds);
    EXPECT_EQ(s.slide, 0);
    EXPECT_EQ(s.entering, 4);
    EXPECT_EQ(s.previous, (std::array<std::int32_t, 3>{1, 2, 3}));
    for (int i = 1; i < 18; ++i) {
        gfx::updateFilmStripPanel(s, cache, false, 46, sounds);
        EXPECT_EQ(s.slide, i);
    }
    // After counter 17 the next call ends the slide, giving 18 animated steps in all.
    gfx::updateFilmStripPanel(s, cache, false, 46, sounds);
    EXPECT_EQ(s.slide, -1);

    cache.inventory = {4, 1, 2};
    s.slide = 5;
    cache.inventory = {4, 9, 1};  // not a shift: shown at once
    gfx::updateFilmStripPanel(s, cache, false, 46, sounds);
    EXPECT_EQ(s.slide, -1);
    EXPECT_EQ(s.lastSeen, cache.inventory);
}

}  // namespace

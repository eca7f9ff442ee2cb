/*
 * Checks the palette helpers against worked values: six-bit DAC bytes scaled to eight-bit colour,
 * whole palettes turned into colour lists, a 320 x 200 indexed frame turned into packed opaque
 * pixels, one-unit and four-unit fade steps, and the display state that decides what is shown
 * while the game's palettes fade. A DacPalette is indexed as 48 bytes, three per entry in red,
 * green, blue order, so entry n's green is byte 3n + 1. The load tests write small JSON documents
 * into a temporary folder and check both the bytes read and the exact log text captured while
 * loading.
 */
#include "gfx/core/palette.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/asset_store.h"
#include "png_maker.h"
#include "support/test_support.h"

namespace {

using gfx::DacPalette;
using gfx_test::capturedLog;
using testing_support::TempDir;
using testing_support::writeText;

// Every one of the 48 bytes is set to v, for use as a uniform fade start or target.
DacPalette filled(std::uint8_t v) {
    DacPalette p;
    p.fill(v);
    return p;
}

// A "dac6" document whose entry i is (i, 2i, 63 - i), with one entry's text replaced.
std::string paletteDocument(int replaceIndex = -1, const std::string& replacement = "") {
    std::string entries;
    // With the defaults, entry 0 is [0,0,63] and entry 15 is [15,30,48]; the broken-document cases
    // cut and insert text next to entry 0.
    for (int i = 0; i < 16; ++i) {
        if (i) entries += ",";
        // The replacement goes in verbatim, so it may be any JSON text, not only a list; index -1
        // replaces nothing.
        entries += i == replaceIndex ? replacement
                                     : "[" + std::to_string(i) + "," + std::to_string(2 * i) + "," +
                                           std::to_string(63 - i) + "]";
    }
    return R"({"format": "wobbert-palette", "version": 1, "dac6": [)" + entries + "]}";
}

TEST(DacToRgb8, RoundsTheSixBitScaleUp) {
    // Each expected value is dac * 255 / 63 with the fraction dropped: 31 gives 125.48, so 125,
    // and 51 gives 206.43, so 206, while the ends 0 and 63 map to 0 and 255.
    const std::pair<int, int> cases[] = {{0, 0},    {1, 4},    {31, 125},
                                         {47, 190}, {51, 206}, {63, 255}};
    for (auto [dac, rgb] : cases) {
        EXPECT_EQ(gfx::dacToRgb8(static_cast<std::uint8_t>(dac)), rgb) << dac;
    }
}

TEST(PaletteRgbList, ConvertsEveryEntryInOrder) {
    DacPalette p{};
    p[0] = 63;          // entry 0 red
    p[3 * 5 + 1] = 47;  // entry 5 green
    p[45 + 2] = 31;     // entry 15 blue
    const auto list = gfx::paletteRgbList(p);
    // The list always has one colour per entry, 16, whatever the bytes hold.
    ASSERT_EQ(list.size(), 16u);
    EXPECT_EQ(list[0], (gfx::Rgb8{255, 0, 0}));
    EXPECT_EQ(list[5], (gfx::Rgb8{0, 190, 0}));
    EXPECT_EQ(list[15], (gfx::Rgb8{0, 0, 125}));
    // Entry 7 was never set, so its zero-initialised bytes give black.
    EXPECT_EQ(list[7], (gfx::Rgb8{0, 0, 0}));
}

TEST(FrameToRgba, PacksOpaqueColoursOfTheLowFourBits) {
    DacPalette p{};
    // Pixels pack as 0xAARRGGBB with alpha 255: colour 1 (63, 31, 0) becomes 255, 125, 0, so
    // 0xFFFF7D00, and colour 15 (47, 51, 1) becomes 190, 206, 4, so 0xFFBECE04.
    p[3] = 63, p[4] = 31, p[5] = 0;     // colour 1
    p[45] = 47, p[46] = 51, p[47] = 1;  // colour 15
    gfx::IndexedFrame frame;
    frame.at(0, 0) = 1;
    frame.at(319, 0) = 17;  // an OR value left in the frame shows as colour 1
    frame.at(0, 199) = 15;
    // 0xFF keeps only its low four bits, 15, so it shows the same as the pixel at (0, 199).
    frame.at(319, 199) = 0xFF;
    const gfx::RgbaPicture picture = gfx::frameToRgba(frame, p);
    ASSERT_EQ(picture.width, 320);
    ASSERT_EQ(picture.height, 200);
    ASSERT_EQ(picture.pixels.size(), 64000u);
    // The pixel index is y * 320 + x, so the four corners sit at 0, 319, 63680 and 63999.
    EXPECT_EQ(picture.pixels[0], 0xFFFF7D00u);
    EXPECT_EQ(picture.pixels[319], 0xFFFF7D00u);
    EXPECT_EQ(picture.pixels[199 * 320], 0xFFBECE04u);
    EXPECT_EQ(picture.pixels[199 * 320 + 319], 0xFFBECE04u);
    // A pixel left at 0 shows palette entry 0, black here but still fully opaque.
    EXPECT_EQ(picture.pixels[1], 0xFF000000u);
}

TEST(Fade, StepMovesEachByteOneUnitTowardsTheTarget) {
    DacPalette current = filled(10);
    DacPalette target = filled(10);
    target[0] = 20, target[1] = 0, target[47] = 11;
    // fadeStep returns true because at least one byte moved; byte 2 already matches its target and
    // stays at 10.
    EXPECT_TRUE(gfx::fadeStep(current, target));
    EXPECT_EQ(current[0], 11);
    EXPECT_EQ(current[1], 9);
    EXPECT_EQ(current[2], 10);
    EXPECT_EQ(current[47], 11);
    // At most four units per fadeTowards, and no overshoot.
    EXPECT_TRUE(gfx::fadeTowards(current, target));
    // Byte 0 goes from 11 to 15 and byte 1 from 9 to 5, four units each, while byte 47, already at
    // 11, stays there.
    EXPECT_EQ(current[0], 15);
    EXPECT_EQ(current[1], 5);
    EXPECT_EQ(current[47], 11);
}

TEST(Fade, EqualPalettesAreLeftAlone) {
    DacPalette current = filled(33);
    // Both return false when nothing changes, which is what lets a caller loop until a fade is
    // over.
    EXPECT_FALSE(gfx::fadeStep(current, filled(33)));
    EXPECT_FALSE(gfx::fadeTowards(current, filled(33)));
    EXPECT_EQ(current, filled(33));
}

TEST(Fade, BlackToFullTakesSixteenCalls) {
    DacPalette current = filled(0);
    const DacPalette target = filled(63);
    // Only calls that changed something are counted: fifteen calls reach 60, the sixteenth stops
    // at 63 without overshoot, and the seventeenth returns false and ends the loop.
    int calls = 0;
    while (gfx::fadeTowards(current, target)) ++calls;
    EXPECT_EQ(calls, 16);
    EXPECT_EQ(current, target);
}

// The game state keeps its palettes as plain 48-byte arrays; they are passed as they are.
struct GamePalettes {
    std::uint8_t target[48] = {};
    std::uint8_t current[48] = {};
};

TEST(DisplayPalette, FadeFromBlackIsShownAtDoubleSpeedUpToTheTarget) {
    gfx::DisplayPaletteState state;
    GamePalettes game;
    std::fill(std::begin(game.current), std::end(game.current), 2);
    std::fill(std::begin(game.target), std::end(game.target), 40);
    // Byte 0 has a lower target than the rest, so it shows where the doubled value is capped.
    game.target[0] = 7;
    // The game's current palette at each step, and what is shown of component 1 and 0.
    const struct {
        std::uint8_t current;
        std::uint8_t shown1;
        std::uint8_t shown0;
    } steps[] = {{2, 4, 4}, {6, 12, 7}, {10, 20, 7}, {19, 38, 7}, {20, 40, 7}, {30, 40, 7}};
    for (const auto& step : steps) {
        std::fill(std::begin(game.current), std::end(game.current), step.current);
        const DacPalette shown = gfx::displayPalette(state, game.target, game.current);
        EXPECT_EQ(shown[1], step.shown1) << int{step.current};
        EXPECT_EQ(shown[0], step.shown0) << int{step.current};
        EXPECT_TRUE(state.active);
    }
    // Once the game reaches its target the fade is over.
    std::copy(std::begin(game.target), std::end(game.target), game.current);
    const DacPalette shown = gfx::displayPalette(state, game.target, game.current);
    EXPECT_TRUE(std::equal(shown.begin(), shown.end(), game.target));
    EXPECT_FALSE(state.active);
}

TEST(DisplayPalette, FadeToBlackStartsFromThePreviousCurrent) {
    gfx::DisplayPaletteState state;
    DacPalette bright = filled(40);
    // Target and current are equal and not black, so they are shown as they are and no fade
    // starts; this palette is what the next fade starts from.
    EXPECT_EQ(gfx::displayPalette(state, bright, bright), bright);
    EXPECT_FALSE(state.active);
    // The target turns black; the game has already faded one step by the time it is seen.
    const DacPalette black = filled(0);
    const struct {
        std::uint8_t current;
        std::uint8_t shown;
    } steps[] = {{36, 32}, {30, 20}, {21, 2}, {18, 0}, {5, 0}};
    for (const auto& step : steps) {
        EXPECT_EQ(gfx::displayPalette(state, black, filled(step.current)), filled(step.shown))
            << int{step.current};
        // The start stays the bright palette seen before the target turned black, not the first
        // current seen afterwards.
        EXPECT_EQ(state.start, bright);
    }
    // Once current reaches the black target, the fade ends and black is shown.
    EXPECT_EQ(gfx::displayPalette(state, black, black), black);
    EXPECT_FALSE(state.active);
}

TEST(DisplayPalette, OtherPaletteChangesShowTheCurrentPaletteUnchanged) {
    gfx::DisplayPaletteState state;
    const DacPalette bright = filled(40);
    gfx::displayPalette(state, bright, bright);
    DacPalette other = filled(20);
    DacPalette current = filled(37);
    // Switching from one bright target to another non-black one starts no fade, so the current
    // palette is shown exactly as given.
    EXPECT_EQ(gfx::displayPalette(state, other, current), current);
    EXPECT_FALSE(state.active);
    // The state still records this call's target and current, against which the next call is
    // compared.
    EXPECT_EQ(state.cachedTarget, other);
    EXPECT_EQ(state.previousCurrent, current);
    // The first call with everything black shows black and starts nothing.
    gfx::DisplayPaletteState fresh;
    // Black target with black current on a fresh state shows black without treating it as a fade.
    EXPECT_EQ(gfx::displayPalette(fresh, filled(0), filled(0)), filled(0));
    EXPECT_FALSE(fresh.active);
}

TEST(LoadPalette, ReadsDac6NumbersAsBytes) {
    TempDir tmp;
    std::string doc = paletteDocument(3, "[12.9, true, 63]");
    writeText(tmp / "vga.json", doc);
    std::optional<DacPalette> palette;
    // Nothing is logged: a fractional number and a boolean are accepted rather than refused.
    EXPECT_EQ(capturedLog([&] { palette = gfx::loadPalette(tmp / "vga.json"); }), "");
    ASSERT_TRUE(palette);
    EXPECT_EQ((*palette)[0], 0);
    EXPECT_EQ((*palette)[1], 0);
    EXPECT_EQ((*palette)[2], 63);
    // Entry 3 is bytes 9 to 11: 12.9 is read as 12, and true as 1.
    EXPECT_EQ((*palette)[9], 12);
    EXPECT_EQ((*palette)[10], 1);
    EXPECT_EQ((*palette)[11], 63);
    // Entry 15 keeps its generated values, 15, 30 and 48.
    EXPECT_EQ((*palette)[45], 15);
    EXPECT_EQ((*palette)[46], 30);
    EXPECT_EQ((*palette)[47], 48);
}

TEST(LoadPalette, BrokenDocumentsGiveOneMessageAndNoPalette) {
    TempDir tmp;
    const std::string path = base::genericText(tmp / "vga.json");
    // Every fault in the document's shape, even text that is not JSON, gives this same single
    // message.
    const std::string expected16 = "[error] " + path + ": expected 16 dac6 entries\n";
    std::string fifteen = paletteDocument();
    // Cutting entry 0 and its comma, nine characters, leaves 15 entries.
    fifteen.erase(fifteen.find("[0,0,63],"), 9);
    std::string seventeen = paletteDocument();
    // Inserting one more entry before entry 0 makes 17.
    seventeen.insert(seventeen.find("[0,0,63]"), "[1,1,1],");
    const struct {
        const char* name;
        std::string text;
        std::string message;
    } cases[] = {
        {"not json", "{\"dac6\": [", expected16},
        {"not an object", "[[0,0,0]]", expected16},
        {"no dac6", R"({"rgb8": []})", expected16},
        {"dac6 not a list", R"({"dac6": {"0": [0,0,0]}})", expected16},
        {"15 entries", fifteen, expected16},
        {"17 entries", seventeen, expected16},
        {"string component", paletteDocument(4, R"([1, "2", 3])"),
         "[error] " + path + ": dac6 entry 4 is not three numbers\n"},
        {"null component", paletteDocument(0, "[1, null, 3]"),
         "[error] " + path + ": dac6 entry 0 is not three numbers\n"},
        {"two components", paletteDocument(15, "[1, 2]"),
         "[error] " + path + ": dac6 entry 15 is not three numbers\n"},
        {"entry not a list", paletteDocument(7, "7"),
         "[error] " + path + ": dac6 entry 7 is not three numbers\n"},
    };
    // Each case overwrites the same file, so the path in every expected message is the same.
    for (const auto& c : cases) {
        writeText(tmp / "vga.json", c.text);
        std::optional<DacPalette> palette;
        EXPECT_EQ(capturedLog([&] { palette = gfx::loadPalette(tmp / "vga.json"); }), c.message)
            << c.name;
        EXPECT_FALSE(palette) << c.name;
    }
    std::optional<DacPalette> palette;
    // A missing file logs only the failure to open it, with no document message after it.
    EXPECT_EQ(capturedLog([&] { palette = gfx::loadPalette(tmp / "none.json"); }),
              "[error] cannot open " + base::genericText(tmp / "none.json") + "\n");
    EXPECT_FALSE(palette);
}

}  // namespace

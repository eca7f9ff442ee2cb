/*
 * Tests loading a graphics set from a data root and then drawing with it. The first test checks
 * values read from the shared fixture. The other tests copy the fixture into a TempDir and
 * overwrite one or more files with broken or extreme JSON, so the fixture itself is never changed.
 * The broken cases expect no set and a given error log. The extreme cases expect a silent load,
 * then draw every item, glyph and sprite frame to show that out-of-range numbers are clipped. The
 * last test checks which broken parts get logged when several are broken at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string_view>

#include "gfx/blit.h"
#include "gfx/compose.h"
#include "gfx/graphics_set.h"
#include "gfx/text.h"
#include "gfx_fixture.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using gfx_test::capturedLog;
using testing_support::TempDir;
using testing_support::writeText;

TEST(GraphicsSetLoad, ReadsEveryPartOfTheFixture) {
    const gfx::GraphicsSet& g = gfx_test::fixtureSet();
    EXPECT_EQ(g.tiles.count, 1392);
    EXPECT_EQ(g.panel.width, 320);
    EXPECT_EQ(g.objects.count, 6);
    EXPECT_EQ(g.font.columns, 16);
    EXPECT_EQ(g.logo.columns, 1);  // no "columns" key: one column
    EXPECT_EQ(g.logoX, 112);
    EXPECT_EQ(g.logoY, 4);
    ASSERT_EQ(g.lifts.types.size(), 2u);
    EXPECT_EQ(g.lifts.types[1].x, 16);
    EXPECT_EQ(g.wobbert.frames.size(), 30u);
    EXPECT_EQ(g.misc.frames.size(), 16u);
    EXPECT_EQ(g.balloon.frames.size(), 9u);
    // A DOS offset of 260 is a byte: 4.
    EXPECT_EQ(g.wobbert.frames[1].xoff, 4);
    EXPECT_EQ(g.wobbert.frames[1].ox, 1);
    EXPECT_EQ(g.tables.firstPlayerFrame, 26);
    EXPECT_EQ(g.tables.energyColumns.size(), 6u);
    EXPECT_EQ(g.tables.energyPartial[7], 255);
    EXPECT_EQ(g.tables.ropePlanes[3][2], 4);
    ASSERT_EQ(g.tables.shadesEntries.size(), 2u);
    EXPECT_EQ(g.tables.shadesEntries[1].dy, -2);
    EXPECT_EQ(g.palette[3], 4);
}

// One broken file of an otherwise good data root.
struct Breakage {
    // Becomes the test's name suffix through breakageName, so each entry needs a distinct name
    // made only of letters, digits and underscores.
    const char* name;
    const char* file;  // relative to the data root
    const char* text;  // written over the file
    // A message starting with "PATH" stands for the broken file's full path in the temporary copy,
    // followed by the rest of the message.
    const char* log;   // the one message expected ("" = not checked), then load failure
};

class BrokenDataRoot : public testing::TestWithParam<Breakage> {};

// Each case checks two things: loadGraphicsSet returns an empty optional, and the log matches the
// expected message.
TEST_P(BrokenDataRoot, LogsOneMessageAndLoadsNothing) {
    const Breakage& b = GetParam();
    TempDir tmp;
    // Works on a recursive copy of the fixture root, so overwriting one file leaves the shared
    // fixture intact for the other tests.
    fs::copy(gfx_test::fixtureRoot(), tmp.path(), fs::copy_options::recursive);
    writeText(tmp / b.file, b.text);
    std::optional<gfx::GraphicsSet> set;
    // capturedLog runs the lambda and returns what was logged during the call, and the lambda
    // stores the loader's result in set.
    const std::string log = capturedLog([&] { set = gfx::loadGraphicsSet(tmp.path()); });
    EXPECT_FALSE(set.has_value());
    const std::string message = b.log;
    if (message.empty()) {
        // The message belongs to another module; still exactly one error line.
        EXPECT_EQ(log.rfind("[error] ", 0), 0u) << log;
        // A count of exactly one newline means exactly one logged line.
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    } else if (message.rfind("PATH", 0) == 0) {
        // substr(4) drops "PATH", so "PATH: invalid JSON" becomes
        // "<tmp>/assets/graphics/objects.json: invalid JSON". generic_string uses '/' separators,
        // matching the expected path on every platform.
        EXPECT_EQ(log, "[error] " + (tmp / b.file).generic_string() + message.substr(4) + "\n");
    } else {
        EXPECT_EQ(log, "[error] " + message + "\n");
    }
}

// Each entry breaks exactly one file. In DrawTablesShortRopePlane the third plane has three
// entries and index 3 is reported, so each rope plane is read at indices 0 to 3.
// DrawTablesStringGlueonFrame gives only glueon_overlay, and the expected message is the type
// error of its string frame.
const Breakage kBreakages[] = {
    Breakage{"SheetNotJson", "assets/graphics/objects.json", "{\"item_w\": ", "PATH: invalid JSON"},
    Breakage{"SheetWithoutWidth", "assets/graphics/font.json", "{\"item_h\": 8, \"columns\": 16}",
             "font.json: bad item geometry"},
    Breakage{"SheetWithZeroColumns", "assets/graphics/logo.json",
             "{\"item_w\": 8, \"item_h\": 4, \"columns\": 0}", "logo.json: bad item geometry"},
    Breakage{"SheetPictureNotPng", "assets/graphics/objects.png", "not a png", ""},
    Breakage{"LiftsNotJson", "assets/graphics/lifts.json", "[", "PATH: invalid JSON"},
    Breakage{"LiftTypeWithoutHeight", "assets/graphics/lifts.json",
             "{\"types\": [{\"x\": 0, \"y\": 0, \"w\": 4}]}",
             "lifts.json: [json.exception.out_of_range.403] key 'h' not found"},
    Breakage{"LiftTypeWithStringX", "assets/graphics/lifts.json",
             "{\"types\": [{\"x\": \"0\", \"y\": 0, \"w\": 4, \"h\": 4}]}",
             "lifts.json: [json.exception.type_error.302] type must be number, but is string"},
    Breakage{"DrawTablesNotJson", "assets/graphics/draw_tables.json", "{,}", "PATH: invalid JSON"},
    Breakage{"DrawTablesWithoutRope", "assets/graphics/draw_tables.json",
             R"({"glueon_overlay": {"frames": []}, "shades_overlay": {"entries": []},
                     "energy_bar": {"columns": [], "partial": [1,2,3,4,5,6,7,8]}})",
             "draw_tables.json: [json.exception.out_of_range.403] key 'lift_rope' not found"},
    Breakage{"DrawTablesShortRopePlane", "assets/graphics/draw_tables.json",
             R"({"glueon_overlay": {"frames": []}, "shades_overlay": {"entries": []},
                     "lift_rope": {"planes": [[1,2,3,4],[1,2,3,4],[1,2,3],[1,2,3,4]]},
                     "energy_bar": {"columns": [], "partial": [1,2,3,4,5,6,7,8]}})",
             "draw_tables.json: [json.exception.out_of_range.401] array index 3 is out of "
             "range"},
    Breakage{"DrawTablesStringGlueonFrame", "assets/graphics/draw_tables.json",
             R"({"glueon_overlay": {"frames": ["1"]}})",
             "draw_tables.json: [json.exception.type_error.302] type must be number, but is "
             "string"},
    Breakage{"DrawTablesSevenPartialMasks", "assets/graphics/draw_tables.json",
             R"({"glueon_overlay": {"frames": []}, "shades_overlay": {"entries": []},
                     "lift_rope": {"planes": [[1,2,3,4],[1,2,3,4],[1,2,3,4],[1,2,3,4]]},
                     "energy_bar": {"columns": [5], "partial": [1,2,3,4,5,6,7]}})",
             "draw_tables.json: energy_bar.partial needs 8 entries"},
    Breakage{"SpriteNotJson", "assets/graphics/sprites/glueon.json", "frames",
             "PATH: invalid JSON"},
    Breakage{"SpriteFrameWithoutYoff", "assets/graphics/sprites/misc.json",
             R"({"frames": [{"x":0,"y":0,"w":4,"h":4,"ox":0,"oy":0,"source":{"xoff":0}}]})",
             "misc.json: [json.exception.out_of_range.403] key 'yoff' not found"},
    Breakage{
        "SpriteFrameWithArrayWidth", "assets/graphics/sprites/chandel.json",
        R"({"frames": [{"x":0,"y":0,"w":[4],"h":4,"ox":0,"oy":0,"source":{"xoff":0,"yoff":0}}]})",
        "chandel.json: [json.exception.type_error.302] type must be number, but is array"},
    Breakage{"SpriteWithoutFrames", "assets/graphics/sprites/frank.json", "{}",
             "frank.json: [json.exception.out_of_range.403] key 'frames' not found"},
    Breakage{"PaletteShort", "assets/palettes/vga.json", "{\"dac6\": [[0,0,0]]}", ""},
};

// Returns the case name, so each instance shows up as
// Messages/BrokenDataRoot.LogsOneMessageAndLoadsNothing/<name>.
std::string breakageName(const testing::TestParamInfo<Breakage>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Messages, BrokenDataRoot, testing::ValuesIn(kBreakages), breakageName);

// Numbers anywhere in the 32-bit range are taken as they are: every rectangle is clipped to its
// picture and to the frame in 64-bit arithmetic, so what lies outside is drawn as nothing and the
// rest is drawn (the sanitizer build stops on any overflow or read outside a picture).
struct Extreme {
    const char* name;
    const char* file;
    const char* text;
    // Runs on the loaded set after drawAll has drawn everything, with expectations specific to the
    // one file the case changed.
    std::function<void(const gfx::GraphicsSet&)> check;
};

// The player in frame `pframe` at (200, 150) with the shades carried, and its overlays.
gfx::IndexedFrame player(const gfx::GraphicsSet& g, int pframe) {
    // A new renderer on every call, so each player picture is composed from fresh pages with
    // nothing left over from earlier calls.
    gfx::FrameRenderer renderer(g, gfx_test::fixtureWorld());
    sim::GameState state;
    state.carried.frame = 0xFF;
    state.objects.push_back(sim::ObjectRecord{0xFE, 0, 0, 0, 0, 0});
    state.x = 200;
    state.y = 150;
    state.pframe = static_cast<std::uint8_t>(pframe);
    gfx::IndexedFrame frame;
    gfx::composeFrame(renderer, state, frame);
    return frame;
}

// Every item, glyph and sprite frame at the frame's edges and in the middle.
void drawAll(const gfx::GraphicsSet& g) {
    gfx::IndexedFrame frame;
    // One place reaches past the left edge, one lies in the middle, and at (316, 196) a 16-by-16
    // item runs past the right and bottom edges of the 320 x 200 frame.
    const int places[][2] = {{-3, 38}, {100, 100}, {316, 196}};
    for (const gfx::Sheet* sheet : {&g.objects, &g.font, &g.logo}) {
        // Item numbers run from -1, which is below every sheet's range, up to 7, which is past the
        // six objects of the fixture.
        for (int n = -1; n < 8; ++n) {
            for (const auto& p : places) gfx::drawSheetItem(frame, *sheet, n, 16, 16, p[0], p[1]);
        }
        // Column -1 puts the first character's cell off the left edge, and y 196 cuts each glyph
        // after four rows.
        gfx::drawText(frame, *sheet, -1, 196, " !\"#ABZ", gfx::TextStyle::kPlain);
    }
    for (const gfx::SpriteSet* set : {&g.wobbert, &g.misc, &g.balloon, &g.shades}) {
        for (int n = 0; n < static_cast<int>(set->frames.size()); ++n) {
            for (const auto& p : places) gfx::drawSpriteFrame(frame, *set, n, p[0], p[1], false);
        }
    }
    // Frames 26 and 27 start at the fixture's first player frame (26), while 0 and 1 are earlier
    // frames. The composed frames are thrown away, because only the drawing itself is being
    // exercised.
    for (int pframe : {0, 1, 26, 27}) player(g, pframe);
}

// True when at least one pixel of the frame has the given colour.
bool shows(const gfx::IndexedFrame& frame, std::uint8_t colour) {
    return std::find(frame.pixels.begin(), frame.pixels.end(), colour) != frame.pixels.end();
}

// Starts with a comma and ends with the outer closing brace. It is appended to draw-table texts
// that leave their top-level object open, and supplies valid lift_rope and energy_bar tables.
const char* const kTablesWith =
    R"(, "lift_rope": {"planes": [[1,2,3,4],[1,2,3,4],[1,2,3,4],[1,2,3,4]]},
    "energy_bar": {"columns": [5], "partial": [1,2,3,4,5,6,7,8]}})";

const Extreme kExtremes[] = {
    {"FontItemsOfTwoToThe30", "assets/graphics/font.json",
     "{\"item_w\": 1073741824, \"item_h\": 8, \"columns\": 16, \"count\": 59}",
     [](const gfx::GraphicsSet& g) {
         gfx::IndexedFrame f;
         gfx::drawText(f, g.font, 0, 0, " !", gfx::TextStyle::kPanel);
         EXPECT_EQ(f.at(1, 1), 15);  // glyph 0 (the space) lies in the picture
         EXPECT_EQ(f.at(9, 1), 0);   // glyph 1 lies 2^30 pixels to the right: nothing
     }},
    {"ObjectItemsTallerThanTheFrame", "assets/graphics/objects.json",
     "{\"item_w\": 16, \"item_h\": 1073741824, \"columns\": 4, \"count\": 6}",
     [](const gfx::GraphicsSet& g) {
         gfx::IndexedFrame f;
         gfx::drawSheetItem(f, g.objects, 3, 16, 16, 0, 0);
         EXPECT_EQ(f.at(5, 5), 4);  // item 3, in the first row of items
         gfx::drawSheetItem(f, g.objects, 4, 16, 16, 20, 0);
         EXPECT_EQ(f.at(25, 5), 0);  // item 4, 2^30 rows down: nothing
     }},
    {"SheetColumnsAtIntMax", "assets/graphics/font.json",
     "{\"item_w\": 8, \"item_h\": 8, \"columns\": 2147483647, \"count\": 59}",
     [](const gfx::GraphicsSet& g) {
         gfx::IndexedFrame f;
         gfx::drawText(f, g.font, 0, 0, "!A", gfx::TextStyle::kPanel);
         EXPECT_EQ(f.at(1, 1), 15);  // glyph 1 at x 8 of the picture
         EXPECT_EQ(f.at(9, 1), 0);   // glyph 33 at x 264, past the picture
     }},
    {"SheetCountBelowZero", "assets/graphics/logo.json",
     "{\"item_w\": 8, \"item_h\": 4, \"count\": -2147483648}",
     [](const gfx::GraphicsSet& g) {
         gfx::IndexedFrame f;
         gfx::drawSheetItem(f, g.logo, 0, 8, 4, 0, 0);
         EXPECT_FALSE(shows(f, 3));  // no item number is below the count
     }},
    {"DrawTablesFirstPlayerFrameIntMin", "assets/graphics/draw_tables.json",
     R"({"glueon_overlay": {"first_player_frame": -2147483648, "frames": [1, 0]},
         "shades_overlay": {"entries": []})",
     [](const gfx::GraphicsSet& g) {
         // The frame is 26 − (−2147483648) = 2147483674 past the first player frame, which is
         // beyond the int range and far past the two listed overlay frames.
         const gfx::IndexedFrame f = player(g, 26);
         EXPECT_TRUE(shows(f, gfx_test::kWobbertColour));
         EXPECT_FALSE(shows(f, gfx_test::kGlueonColour));  // no player frame is 2^31 past it
     }},
    {"DrawTablesShadesAtTheEndsOfTheRange", "assets/graphics/draw_tables.json",
     R"({"glueon_overlay": {"frames": []},
         "shades_overlay": {"entries": [[2147483647, 0, 0], [0, -2147483648, 0], [-3, 2, 0]]})",
     [](const gfx::GraphicsSet& g) {
         // Player frames 0 and 1 use the entries with offsets INT32_MAX and INT32_MIN, so their
         // shades land off the frame. Frame 2 uses (−3, 2), so the shades' pixel (1, 1) lands at
         // (198, 153).
         for (int pframe : {0, 1}) {
             const gfx::IndexedFrame f = player(g, pframe);
             EXPECT_TRUE(shows(f, gfx_test::kWobbertColour)) << pframe;
             EXPECT_FALSE(shows(f, gfx_test::kShadesColour)) << pframe;
         }
         EXPECT_EQ(player(g, 2).at(200 - 3 + 1, 150 + 2 + 1), gfx_test::kShadesColour);
     }},
    {"SpriteCornersAtTheEndsOfTheRange", "assets/graphics/sprites/misc.json",
     R"({"frames": [{"x":2147483647,"y":0,"w":4,"h":4,"ox":0,"oy":0,"source":{"xoff":0,"yoff":0}},
                    {"x":0,"y":-2147483648,"w":4,"h":4,"ox":0,"oy":0,"source":{"xoff":0,"yoff":0}},
                    {"x":0,"y":0,"w":4,"h":4,"ox":-2147483648,"oy":1e300,
                     "source":{"xoff":0,"yoff":0}}]})",
     [](const gfx::GraphicsSet& g) {
         // A value of 1e300 is read as INT32_MAX rather than being rejected.
         EXPECT_EQ(g.misc.frames[2].oy, INT32_MAX);
         gfx::IndexedFrame f;
         // The three frames lie at x INT32_MAX, at y INT32_MIN, and at ox INT32_MIN with oy
         // INT32_MAX. Each one's rectangle misses its picture or the frame.
         for (int n = 0; n < 3; ++n) gfx::drawSpriteFrame(f, g.misc, n, 100, 100, false);
         EXPECT_FALSE(shows(f, gfx_test::kMiscColour));
     }},
    {"SpriteWiderThanTheFrame", "assets/graphics/sprites/shades.json",
     R"({"frames": [{"x":0,"y":0,"w":321,"h":4,"ox":0,"oy":0,"source":{"xoff":0,"yoff":0}}]})",
     [](const gfx::GraphicsSet& g) {
         gfx::IndexedFrame f;
         gfx::drawSpriteFrame(f, g.shades, 0, 100, 100, false);
         // Clipped to its 8 x 4 picture, whose second block has the same colour.
         EXPECT_EQ(f.at(100 + 7, 100 + 3), gfx_test::kShadesColour);
         EXPECT_EQ(f.at(100 + 8, 100 + 3), 0);
     }},
};

TEST(GraphicsSetLoad, TakesAnyNumberAndDrawsItClipped) {
    for (const Extreme& e : kExtremes) {
        // All cases run in one test, so the trace names the case behind any failure.
        SCOPED_TRACE(e.name);
        TempDir tmp;
        // A fresh copy for each case, so only the one file this case changes differs from the
        // fixture.
        fs::copy(gfx_test::fixtureRoot(), tmp.path(), fs::copy_options::recursive);
        std::string text = e.text;
        // The draw-table cases give the tables they change; the rest is completed here.
        if (std::string_view(e.file).ends_with("draw_tables.json")) text += kTablesWith;
        writeText(tmp / e.file, text);
        std::optional<gfx::GraphicsSet> set;
        // Extreme numbers are not load errors: the log must stay empty.
        EXPECT_EQ(capturedLog([&] { set = gfx::loadGraphicsSet(tmp.path()); }), "");
        // An ASSERT inside the loop ends the whole test, so later cases are skipped once one load
        // fails.
        ASSERT_TRUE(set.has_value());
        // drawAll runs first, so that every sheet, font and sprite set is drawn with the extreme
        // values before the case's own checks.
        drawAll(*set);
        e.check(*set);
    }
}

// The first round breaks a sheet and the lift table and expects both messages. The second round
// breaks two sprite sets and expects only the message for misc.json.
TEST(GraphicsSetLoad, ReportsEveryBrokenPartButStopsAtTheFirstBrokenSpriteSet) {
    TempDir tmp;
    fs::copy(gfx_test::fixtureRoot(), tmp.path(), fs::copy_options::recursive);
    // An empty object has no item geometry, so it gives "bad item geometry" instead of a JSON
    // exception.
    writeText(tmp / "assets/graphics/objects.json", "{}");
    writeText(tmp / "assets/graphics/lifts.json", "{}");
    std::string log = capturedLog([&] { EXPECT_FALSE(gfx::loadGraphicsSet(tmp.path())); });
    EXPECT_EQ(log,
              "[error] objects.json: bad item geometry\n"
              "[error] lifts.json: [json.exception.out_of_range.403] key 'types' not found\n");

    // overwrite_existing puts the fixture's files back over the broken ones. Without it, copying
    // onto files that already exist would fail.
    fs::copy(gfx_test::fixtureRoot(), tmp.path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    writeText(tmp / "assets/graphics/sprites/misc.json", "{}");
    writeText(tmp / "assets/graphics/sprites/shades.json", "{}");
    log = capturedLog([&] { EXPECT_FALSE(gfx::loadGraphicsSet(tmp.path())); });
    // shades.json is broken as well but goes unreported, because loading stops at the first broken
    // sprite set, misc.json.
    EXPECT_EQ(log, "[error] misc.json: [json.exception.out_of_range.403] key 'frames' not found\n");
}

}  // namespace

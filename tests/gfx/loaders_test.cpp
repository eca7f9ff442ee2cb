#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "gfx/graphics_set.h"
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
    const char* name;
    const char* file;  // relative to the data root
    const char* text;  // written over the file
    const char* log;   // the one message expected ("" = not checked), then load failure
};

class BrokenDataRoot : public testing::TestWithParam<Breakage> {};

TEST_P(BrokenDataRoot, LogsOneMessageAndLoadsNothing) {
    const Breakage& b = GetParam();
    TempDir tmp;
    fs::copy(gfx_test::fixtureRoot(), tmp.path(), fs::copy_options::recursive);
    writeText(tmp / b.file, b.text);
    std::optional<gfx::GraphicsSet> set;
    const std::string log = capturedLog([&] { set = gfx::loadGraphicsSet(tmp.path()); });
    EXPECT_FALSE(set.has_value());
    const std::string message = b.log;
    if (message.empty()) {
        // The message belongs to another module; still exactly one error line.
        EXPECT_EQ(log.rfind("[error] ", 0), 0u) << log;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    } else if (message.rfind("PATH", 0) == 0) {
        EXPECT_EQ(log, "[error] " + (tmp / b.file).generic_string() + message.substr(4) + "\n");
    } else {
        EXPECT_EQ(log, "[error] " + message + "\n");
    }
}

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
    // Numbers no picture of the engine's sizes can use: refused naming the key, never drawn.
    Breakage{"FontItemsOfTwoToThe30", "assets/graphics/font.json",
             "{\"item_w\": 1073741824, \"item_h\": 8, \"columns\": 16, \"count\": 59}",
             "font.json: item_w: 1073741824 is outside 1..320"},
    Breakage{"ObjectItemsTallerThanTheFrame", "assets/graphics/objects.json",
             "{\"item_w\": 16, \"item_h\": 1073741824, \"columns\": 16, \"count\": 6}",
             "objects.json: item_h: 1073741824 is outside 1..200"},
    Breakage{"SheetColumnsAtIntMax", "assets/graphics/font.json",
             "{\"item_w\": 8, \"item_h\": 8, \"columns\": 2147483647, \"count\": 59}",
             "font.json: columns: 2147483647 is outside 1..4096"},
    Breakage{"SheetCountBelowZero", "assets/graphics/logo.json",
             "{\"item_w\": 8, \"item_h\": 8, \"count\": -2147483648}",
             "logo.json: count: -2147483648 is outside 0..16777216"},
    Breakage{"DrawTablesFirstPlayerFrameIntMin", "assets/graphics/draw_tables.json",
             R"({"glueon_overlay": {"first_player_frame": -2147483648, "frames": []}})",
             "draw_tables.json: first_player_frame: -2147483648 is outside 0..4096"},
    Breakage{"DrawTablesShadesAtIntMax", "assets/graphics/draw_tables.json",
             R"({"glueon_overlay": {"frames": []},
                 "shades_overlay": {"entries": [[2147483647, 0, 1]]}})",
             "draw_tables.json: shades_overlay.entries dx: 2147483647 is outside -4096..4096"},
    Breakage{"DrawTablesShadesDyIntMin", "assets/graphics/draw_tables.json",
             R"({"glueon_overlay": {"frames": []},
                 "shades_overlay": {"entries": [[0, -2147483648, 1]]}})",
             "draw_tables.json: shades_overlay.entries dy: -2147483648 is outside -4096..4096"},
    Breakage{"SpriteXAtIntMax", "assets/graphics/sprites/misc.json",
             R"({"frames": [{"x":2147483647,"y":0,"w":4,"h":4,"ox":0,"oy":0,
                 "source":{"xoff":0,"yoff":0}}]})",
             "misc.json: x: 2147483647 is outside 0..4096"},
    Breakage{"SpriteYAtIntMin", "assets/graphics/sprites/misc.json",
             R"({"frames": [{"x":0,"y":-2147483648,"w":4,"h":4,"ox":0,"oy":0,
                 "source":{"xoff":0,"yoff":0}}]})",
             "misc.json: y: -2147483648 is outside 0..4096"},
    Breakage{"SpriteOxAtIntMin", "assets/graphics/sprites/wobbert.json",
             R"({"frames": [{"x":0,"y":0,"w":4,"h":4,"ox":-2147483648,"oy":0,
                 "source":{"xoff":0,"yoff":0}}]})",
             "wobbert.json: ox: -2147483648 is outside -4096..4096"},
    Breakage{"SpriteOyOf1e300", "assets/graphics/sprites/balloon.json",
             R"({"frames": [{"x":0,"y":0,"w":4,"h":4,"ox":0,"oy":1e300,
                 "source":{"xoff":0,"yoff":0}}]})",
             "balloon.json: oy: 2147483647 is outside -4096..4096"},
    Breakage{"SpriteWiderThanTheFrame", "assets/graphics/sprites/shades.json",
             R"({"frames": [{"x":0,"y":0,"w":321,"h":4,"ox":0,"oy":0,
                 "source":{"xoff":0,"yoff":0}}]})",
             "shades.json: w: 321 is outside 0..320"},
};

std::string breakageName(const testing::TestParamInfo<Breakage>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Messages, BrokenDataRoot, testing::ValuesIn(kBreakages), breakageName);

TEST(GraphicsSetLoad, ReportsEveryBrokenPartButStopsAtTheFirstBrokenSpriteSet) {
    TempDir tmp;
    fs::copy(gfx_test::fixtureRoot(), tmp.path(), fs::copy_options::recursive);
    writeText(tmp / "assets/graphics/objects.json", "{}");
    writeText(tmp / "assets/graphics/lifts.json", "{}");
    std::string log = capturedLog([&] { EXPECT_FALSE(gfx::loadGraphicsSet(tmp.path())); });
    EXPECT_EQ(log,
              "[error] objects.json: bad item geometry\n"
              "[error] lifts.json: [json.exception.out_of_range.403] key 'types' not found\n");

    fs::copy(gfx_test::fixtureRoot(), tmp.path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    writeText(tmp / "assets/graphics/sprites/misc.json", "{}");
    writeText(tmp / "assets/graphics/sprites/shades.json", "{}");
    log = capturedLog([&] { EXPECT_FALSE(gfx::loadGraphicsSet(tmp.path())); });
    EXPECT_EQ(log, "[error] misc.json: [json.exception.out_of_range.403] key 'frames' not found\n");
}

}  // namespace

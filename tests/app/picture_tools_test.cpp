/*
 * Tests the picture tool functions directly on a small built-in world instead of the shipped data,
 * where only the data holds the rooms. renderRoom, renderGoldens and renderScreens each write PNG
 * files, and each file's pixels are compared with a frame drawn by the same gfx drawing calls. A
 * picture therefore matches only when the tool takes the right rows of the 320-wide frame. Sources
 * builds the palette, the tile set and the 78-room world, then the PictureSources view over them.
 * Failures are checked through the captured log and through output files that must not exist.
 */
#include "app/tools/picture_tools.h"

#include <gtest/gtest.h>

#include "gfx/core/png.h"
#include "gfx/frame_renderer.h"
#include "gfx/graphics_set.h"
#include "gfx/screen.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

using testing_support::capturedLog;

// Four 16 x 16 tiles in two columns; tile n is filled with n + 1.
gfx::TileSet tiles() {
    // The picture is 32 x 32 and starts zeroed; the loop below then sets every pixel.
    gfx::TileSet t;
    t.picture = gfx::IndexedPicture{32, 32, std::vector<std::uint8_t>(32 * 32)};
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // Pixel (x, y) lies in tile row y/16 and tile column x/16, so with two columns its
            // index is (y/16)*2 + x/16. For example, (20, 5) is in tile 1 and gets the value 2.
            t.picture.pixels[static_cast<std::size_t>(y * 32 + x)] =
                static_cast<std::uint8_t>((y / 16) * 2 + x / 16 + 1);
        }
    }
    t.columns = 2;
    t.count = 4;
    return t;
}

// 78 rooms; room n's tile in row i is (n + i) mod 4. Screens "a" and "b" both on room 3.
world::World world78() {
    world::World w;
    for (int n = 0; n < 78; ++n) {
        world::Room room;
        for (int i = 0; i < world::kRoomRows; ++i) {
            // Row i of room n uses tile (n + i) % 4. Room 3 row 0 is tile 3 and row 1 is tile 0,
            // so neighbouring rooms and rows differ.
            room.tiles[static_cast<std::size_t>(i)].fill(static_cast<std::uint16_t>((n + i) % 4));
        }
        w.rooms.push_back(room);
    }
    world::Screen a;
    a.room = 3;
    for (auto& row : a.header) row.fill(1);
    // b copies a, including room 3, and gets only a different header fill, so the two screens
    // differ in the header alone.
    world::Screen b = a;
    for (auto& row : b.header) row.fill(2);
    w.screens["a"] = a;
    w.screens["b"] = b;
    return w;
}

// Members are built in declaration order, so the view is constructed only after the palette, tile
// set and world it is given.
struct Sources {
    gfx::DacPalette palette{};
    gfx::TileSet tileSet = tiles();
    world::World world = world78();
    app::PictureSources view{palette, tileSet, world};
};

// Copies height whole rows of a 320-wide frame, starting at row top. For example, top 40 and
// height 160 take pixels 12800 up to 64000.
std::vector<std::uint8_t> rows(const gfx::IndexedFrame& f, int top, int height) {
    const auto first = f.pixels.begin() + top * 320;
    return {first, first + height * 320};
}

TEST(RenderRoom, ThePlayAreaOfARoomCommand) {
    Sources s;
    TempDir tmp;
    ASSERT_TRUE(app::renderRoom(s.view, 3, tmp / "room.png"));
    const std::optional<gfx::IndexedPicture> png = gfx::loadIndexedPng(tmp / "room.png");
    ASSERT_TRUE(png.has_value());
    EXPECT_EQ(png->width, 320);
    EXPECT_EQ(png->height, 160);
    gfx::IndexedFrame frame;
    // The reference play area is the room's tiles drawn from frame row 40, and the 320 x 160 PNG
    // must equal rows 40 to 199.
    gfx::drawRoomTiles(frame, s.tileSet, s.world.rooms[3], 40);
    EXPECT_EQ(png->pixels, rows(frame, 40, 160));

    bool ok = true;
    // Room 78 is one past the last of the 78 rooms, which are numbered 0 to 77.
    EXPECT_EQ(capturedLog([&] { ok = app::renderRoom(s.view, 78, tmp / "none.png"); }),
              "[error] no room 78\n");
    EXPECT_FALSE(ok);
    EXPECT_FALSE(fs::exists(tmp / "none.png"));
}

TEST(RenderGoldens, EveryScreenAndEveryRoomButTwo) {
    Sources s;
    TempDir tmp;
    ASSERT_TRUE(app::renderGoldens(s.view, tmp.path()));
    EXPECT_TRUE(fs::exists(tmp / "room_00.png"));
    EXPECT_TRUE(fs::exists(tmp / "room_74.png"));
    // Rooms 75 and 76 get no golden picture, while room 77 still does.
    EXPECT_FALSE(fs::exists(tmp / "room_75.png"));
    EXPECT_FALSE(fs::exists(tmp / "room_76.png"));
    EXPECT_TRUE(fs::exists(tmp / "room_77.png"));
    // Both screens are on room 3: the later name wins.
    const std::optional<gfx::IndexedPicture> png = gfx::loadIndexedPng(tmp / "screen_03.png");
    ASSERT_TRUE(png.has_value());
    gfx::IndexedFrame frame;
    gfx::drawScreenTiles(frame, s.tileSet, s.world, "b");
    EXPECT_EQ(png->pixels, rows(frame, 0, 200));
    // tiles() fills tile 2 with the value 3, so this top-left pixel shows that screen b's header
    // was drawn and not a's.
    EXPECT_EQ(png->pixels[0], 3);           // header tile 2
    EXPECT_EQ(png->pixels[199 * 320], 15);  // the fill below the room
}

TEST(RenderScreens, FailsWithoutGraphicsOrFolder) {
    Sources s;
    TempDir tmp;
    std::string log =
        capturedLog([&] { EXPECT_FALSE(app::renderScreens(s.view, tmp / "nodata", tmp / "out")); });
    EXPECT_NE(log.find("[error]"), std::string::npos);
    EXPECT_FALSE(fs::exists(tmp / "out"));

    const fs::path data = testing_support::sourceDir() / "data";
    if (!fs::exists(data / "assets/graphics/sprites/wobbert.json")) GTEST_SKIP() << "no graphics";
    // A plain file named file makes file/out impossible to create, so the log must start with the
    // cannot-write error for that path.
    testing_support::writeText(tmp / "file", "x");
    log = capturedLog([&] { EXPECT_FALSE(app::renderScreens(s.view, data, tmp / "file/out")); });
    EXPECT_EQ(log.rfind("[error] cannot write " + (tmp / "file/out").generic_string(), 0), 0u)
        << log;
}

TEST(RenderScreens, WritesTheThreeScreensWithTheDataRootsGraphics) {
    const fs::path data = testing_support::sourceDir() / "data";
    if (!fs::exists(data / "assets/graphics/sprites/wobbert.json")) GTEST_SKIP() << "no graphics";
    Sources s;
    // The ending screen gets one text item, and the same world also feeds the reference renderer
    // below.
    s.world.screenTexts["ending"] = {{world::TextItem::Kind::text, 0, 0, "THE END"}};
    TempDir tmp;
    ASSERT_TRUE(app::renderScreens(s.view, data, tmp / "deep/screens"));
    std::optional<gfx::GraphicsSet> graphics = gfx::loadGraphicsSet(data);
    ASSERT_TRUE(graphics.has_value());
    gfx::FrameRenderer renderer(*graphics, s.world);
    for (const char* text : {"title", "ending", "game_over"}) {
        const std::optional<gfx::IndexedPicture> png =
            gfx::loadIndexedPng(tmp / "deep/screens" / (std::string(text) + ".png"));
        ASSERT_TRUE(png.has_value()) << text;
        gfx::IndexedFrame frame;
        // Only title is compared with drawScreen on the title screen. ending and game_over are
        // both compared with drawScreen on end, with their own name as the last argument.
        gfx::drawScreen(renderer, frame, std::string(text) == "title" ? "title" : "end", text);
        EXPECT_EQ(png->pixels, rows(frame, 0, 200)) << text;
    }
}

}  // namespace

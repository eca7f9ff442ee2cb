/*
 * Tests the tile set loader, which reads tiles.json and an 8-bit palette tiles.png from one
 * folder, and drawTile, which copies one 16 x 16 tile from that picture into a 320 x 200 frame.
 * Each broken document or picture must log exactly one message and give no set. Drawing is checked
 * pixel by pixel against a frame filled beforehand with a marker, covering whole tiles, clipped
 * tiles, tiles wholly outside, empty cell numbers, numbers past the set, and a set whose count
 * claims more tiles than its picture holds.
 */
#include "gfx/core/tile_set.h"

#include <gtest/gtest.h>

#include "base/asset_store.h"
#include "png_maker.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using gfx_test::capturedLog;
using gfx_test::writeBytes;
using testing_support::TempDir;
using testing_support::writeText;

// Every tile picture pixel a different-looking value of 0 to 31, so copies show where they came
// from and that 16 (transparent elsewhere) is copied too.
std::uint8_t sourceValue(unsigned x, unsigned y) {
    // Both weights are odd, so neighbouring pixels in a row or a column always differ; 16 does
    // occur, as at (4, 4): 28 + 52 = 80, and 80 % 32 = 16.
    return static_cast<std::uint8_t>((x * 7 + y * 13) % 32);
}

// Two columns of 16-pixel tiles in a 32 x 32 picture hold four tiles; count 3 uses three of them,
// and two attribute entries cover the two collision tiles.
const char* kGoodDocument =
    R"({"format": "wobbert-tiles", "tile_size": 16, "columns": 2, "count": 3,
        "collision_tiles": 2, "attributes": ["0123", "3210"]})";

// A graphics folder with tiles.json and a tiles.png of width x height.
void makeTileFolder(const fs::path& folder, const std::string& document, unsigned width = 32,
                    unsigned height = 32) {
    writeText(folder / "tiles.json", document);
    writeBytes(folder / "tiles.png", gfx_test::indexedPng(width, height, sourceValue));
}

gfx::TileSet loadGood(const TempDir& tmp) {
    makeTileFolder(tmp.path(), kGoodDocument);
    auto set = gfx::loadTileSet(tmp.path());
    // On failure the test is marked failed but carries on with an empty set.
    EXPECT_TRUE(set);
    return set ? *set : gfx::TileSet{};
}

TEST(LoadTileSet, ReadsTheShapeAndTheAttributeDigits) {
    TempDir tmp;
    const gfx::TileSet set = loadGood(tmp);
    EXPECT_EQ(set.columns, 2);
    EXPECT_EQ(set.count, 3);
    EXPECT_EQ(set.collisionTiles, 2);
    EXPECT_EQ(set.picture.width, 32);
    EXPECT_EQ(set.picture.height, 32);
    ASSERT_EQ(set.attributes.size(), 2u);
    // Each attribute string's four digits become four numbers in the same order.
    EXPECT_EQ(set.attributes[0], (gfx::TileAttributes{0, 1, 2, 3}));
    EXPECT_EQ(set.attributes[1], (gfx::TileAttributes{3, 2, 1, 0}));
}

TEST(LoadTileSet, BrokenSetsGiveOneMessageAndNoTileSet) {
    TempDir tmp;
    const std::string png = base::genericText(tmp / "tiles.png");
    const struct {
        const char* name;
        std::string document;
        unsigned width, height;
        std::string message;
    } cases[] = {
        {"not json", R"({"columns": 2,)", 32, 32, "tiles.json: invalid JSON"},
        {"no columns", R"({"count": 3, "attributes": []})", 32, 32,
         "tiles.json: bad columns/count"},
        {"zero count", R"({"columns": 2, "count": 0, "attributes": []})", 32, 32,
         "tiles.json: bad columns/count"},
        {"negative columns", R"({"columns": -2, "count": 3, "attributes": []})", 32, 32,
         "tiles.json: bad columns/count"},
        {"not an object", "[1, 2]", 32, 32, "tiles.json: bad columns/count"},
        {"picture too narrow", R"({"columns": 3, "count": 3, "attributes": []})", 32, 48,
         "tiles.json: bad columns/count"},
        {"picture too short", R"({"columns": 2, "count": 5, "attributes": []})", 32, 32,
         "tiles.json: tiles.png is 32 pixels high, 48 needed for 5 tiles"},
        {"columns a string", R"({"columns": "2", "count": 3, "attributes": []})", 32, 32,
         "tiles.json: columns is not a 32-bit integer"},
        {"count too big", R"({"columns": 2, "count": 1e12, "attributes": []})", 32, 32,
         "tiles.json: count is not a 32-bit integer"},
        {"collision_tiles null", R"({"columns": 2, "count": 3, "collision_tiles": null,
         "attributes": []})",
         32, 32, "tiles.json: collision_tiles is not a 32-bit integer"},
        {"no attributes", R"({"columns": 2, "count": 3})", 32, 32,
         "tiles.json: attributes is missing or not a list"},
        {"attributes a string", R"({"columns": 2, "count": 3, "attributes": "0123"})", 32, 32,
         "tiles.json: attributes is missing or not a list"},
        {"three digits", R"({"columns": 2, "count": 3, "attributes": ["0123", "012"]})", 32, 32,
         "tiles.json: attribute entry '012' is not 4 digits"},
        {"five digits", R"({"columns": 2, "count": 3, "attributes": ["01234"]})", 32, 32,
         "tiles.json: attribute entry '01234' is not 4 digits"},
        {"a number", R"({"columns": 2, "count": 3, "attributes": ["0123", 1111]})", 32, 32,
         "tiles.json: attribute entry 1 is not a string"},
        {"fewer attributes than collision tiles",
         R"({"columns": 2, "count": 3, "collision_tiles": 3, "attributes": ["0123"]})", 32, 32,
         "tiles.json: collision_tiles 3 but 1 attribute entries"},
    };
    // Both files are rewritten per case; 3 columns need a 48-pixel-wide picture, so 32 wide is
    // refused, and 5 tiles in 2 columns need 3 rows, 48 pixels, against 32.
    for (const auto& c : cases) {
        makeTileFolder(tmp.path(), c.document, c.width, c.height);
        std::optional<gfx::TileSet> set;
        // Document faults are named with the bare tiles.json prefix rather than a full path.
        EXPECT_EQ(capturedLog([&] { set = gfx::loadTileSet(tmp.path()); }),
                  "[error] " + c.message + "\n")
            << c.name;
        EXPECT_FALSE(set) << c.name;
    }

    // The picture's own failures come from the picture loader.
    writeText(tmp / "tiles.json", kGoodDocument);
    const struct {
        const char* name;
        gfx_test::Bytes bytes;
        std::string message;
    } pictures[] = {
        {"rgba", gfx_test::rgbaPng(32, 32), png + ": not an 8-bit palette PNG"},
        {"4-bit", gfx_test::fourBitPalettePng(32, 32), png + ": not an 8-bit palette PNG"},
        {"too short for a header", {1, 2, 3}, png + ": " + lodepng_error_text(27)},
    };
    // Picture faults come from the picture loader and carry the full path of tiles.png.
    for (const auto& c : pictures) {
        writeBytes(tmp / "tiles.png", c.bytes);
        std::optional<gfx::TileSet> set;
        EXPECT_EQ(capturedLog([&] { set = gfx::loadTileSet(tmp.path()); }),
                  "[error] " + c.message + "\n")
            << c.name;
        EXPECT_FALSE(set) << c.name;
    }
    // With the picture gone, only the failure to open it is logged.
    fs::remove(tmp / "tiles.png");
    std::optional<gfx::TileSet> set;
    EXPECT_EQ(capturedLog([&] { set = gfx::loadTileSet(tmp.path()); }),
              "[error] cannot open " + png + "\n");
    EXPECT_FALSE(set);
    // With both files gone, the message names tiles.json.
    fs::remove(tmp / "tiles.json");
    EXPECT_EQ(capturedLog([&] { set = gfx::loadTileSet(tmp.path()); }),
              "[error] cannot open " + base::genericText(tmp / "tiles.json") + "\n");
    EXPECT_FALSE(set);
}

// Frame filled with a marker value no tile pixel can have.
gfx::IndexedFrame markedFrame() {
    gfx::IndexedFrame frame;
    // 99 lies outside 0 to 31, so any pixel drawTile touches stands out.
    frame.pixels.fill(99);
    return frame;
}

// Whether the frame holds tile n at (x, y) where the frame has room, and the marker elsewhere.
void expectTileAt(const gfx::IndexedFrame& frame, const gfx::TileSet& set, unsigned n, int x,
                  int y) {
    // Tile n sits at column n % columns and row n / columns of the picture; with 2 columns, tile 2
    // starts at (0, 16).
    const unsigned sx = (n % set.columns) * 16;
    const unsigned sy = (n / set.columns) * 16;
    // The whole frame is checked, so a stray write anywhere fails; the ASSERT returns from the
    // helper at the first wrong pixel.
    for (int fy = 0; fy < 200; ++fy) {
        for (int fx = 0; fx < 320; ++fx) {
            // Only positions inside the frame are visited, so the clipped part of a tile is
            // expected nowhere.
            const bool inside = fx >= x && fx < x + 16 && fy >= y && fy < y + 16;
            const int expected = inside ? sourceValue(sx + (fx - x), sy + (fy - y)) : 99;
            ASSERT_EQ(frame.at(fx, fy), expected)
                << "tile " << n << " at " << x << "," << y << ": pixel " << fx << "," << fy;
        }
    }
}

TEST(DrawTile, CopiesOpaquelyAndClipsToTheFrame) {
    TempDir tmp;
    const gfx::TileSet set = loadGood(tmp);
    const struct {
        unsigned n;
        int x, y;
    } cases[] = {
        {0, 0, 0},     {1, 40, 40},   {2, 100, 7},  // whole tiles
        {1, -8, 50},   {2, 0, 192},                 // only the right half, only the top 8 rows
        {2, 312, -15}, {0, 319, 199},               // corners
        {1, -16, 0},   {1, 320, 0},   {1, 0, 200}, {1, 0, -16},  // wholly outside
    };
    // At (-8, 50) only source columns 8 to 15 land in the frame, at (312, -15) only 8 columns of
    // the tile's last row, and at (319, 199) a single pixel.
    for (const auto& c : cases) {
        gfx::IndexedFrame frame = markedFrame();
        gfx::drawTile(frame, set, static_cast<std::uint16_t>(c.n), c.x, c.y);
        expectTileAt(frame, set, c.n, c.x, c.y);
    }
    gfx::IndexedFrame frame = markedFrame();
    gfx::drawTile(frame, set, 0, 0, 0);
    int transparentCopied = 0;
    for (int y = 0; y < 16; ++y) {
        // Counts pixels equal to kTransparent in the drawn tile; at least one must be there, so
        // such pixels are copied rather than skipped.
        for (int x = 0; x < 16; ++x) transparentCopied += frame.at(x, y) == gfx::kTransparent;
    }
    EXPECT_GT(transparentCopied, 0);
}

TEST(DrawTile, EmptyCellsAndNumbersPastTheSet) {
    TempDir tmp;
    const gfx::TileSet set = loadGood(tmp);
    const gfx::IndexedFrame blank = markedFrame();
    gfx::IndexedFrame frame = markedFrame();
    // 0xFFFF and 0x8000 both draw nothing and log nothing, as empty cells.
    EXPECT_EQ(capturedLog([&] {
                  gfx::drawTile(frame, set, 0xFFFF, 0, 0);
                  gfx::drawTile(frame, set, 0x8000, 0, 0);
              }),
              "");
    EXPECT_EQ(frame.pixels, blank.pixels);
    // The warning is process-wide: only the first number past the set is reported.
    EXPECT_EQ(capturedLog([&] { gfx::drawTile(frame, set, 3, 0, 0); }),
              "[warn] tile id 3 is past the tile set (3 tiles); drawn as nothing\n");
    // After the one warning, neither id 3 again nor 0x7FFF logs anything, and none of these draws
    // changed the frame.
    EXPECT_EQ(capturedLog([&] {
                  gfx::drawTile(frame, set, 3, 0, 0);
                  gfx::drawTile(frame, set, 0x7FFF, 0, 0);
              }),
              "");
    EXPECT_EQ(frame.pixels, blank.pixels);
}

TEST(DrawTile, ASetShortOfItsTilesIsNeverReadPast) {
    TempDir tmp;
    gfx::TileSet set = loadGood(tmp);
    set.count = 5;  // one tile more than the picture holds, as a set built by hand might claim
    gfx::IndexedFrame frame = markedFrame();
    // Tile 4 would start at picture row 32, just past the 32-pixel-high picture, so nothing is
    // drawn.
    gfx::drawTile(frame, set, 4, 0, 0);
    EXPECT_EQ(frame.pixels, markedFrame().pixels);
}

}  // namespace

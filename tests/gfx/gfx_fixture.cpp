/*
 * Builds the data the gfx tests draw with. writeGraphicsData writes indexed PNGs and JSON
 * descriptions of tiles, palette, panel, objects, font, logo, lifts, draw tables and sprite sets
 * under a data root. fixtureRoot writes that root once into a temporary folder, fixtureSet loads
 * it once through gfx::loadGraphicsSet, and fixtureWorld builds a five-room world in memory; each
 * result is held in a function-local static. glyphPixel and glyphAt encode a glyph number in a
 * glyph's top row and read it back.
 */
#include "gfx_fixture.h"

#include "gfx/core/png.h"
#include "support/test_support.h"

namespace gfx_test {

namespace {

using testing_support::writeText;

// One sprite frame as spriteJson writes it: crop x, y, w, h and ox, oy at the top level, with xoff
// and yoff inside the source object.
struct FrameLayout {
    int x, y, w, h, ox, oy, xoff, yoff;
};

std::string spriteJson(const std::vector<FrameLayout>& frames) {
    // Every frame gets a fixed source stride of 4, and frames are joined by commas with none after
    // the last.
    std::string text = "{\"format\": \"wobbert-sprites\", \"version\": 2, \"frames\": [";
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const FrameLayout& f = frames[i];
        if (i) text += ",";
        text += "{\"x\":" + std::to_string(f.x) + ",\"y\":" + std::to_string(f.y) +
                ",\"w\":" + std::to_string(f.w) + ",\"h\":" + std::to_string(f.h) +
                ",\"ox\":" + std::to_string(f.ox) + ",\"oy\":" + std::to_string(f.oy) +
                ",\"source\":{\"xoff\":" + std::to_string(f.xoff) +
                ",\"yoff\":" + std::to_string(f.yoff) + ",\"stride\":4}}";
    }
    return text + "]}";
}

// A sprite set whose picture is 8 x 4: a 4 x 4 block of colour `a` at x 0 and of colour `b` at
// x 4, each with a colour-15 pixel at its top-left corner.
void writeSpriteSet(const fs::path& folder, const std::string& name, std::uint8_t a, std::uint8_t b,
                    const std::vector<FrameLayout>& frames) {
    writePicture(folder / (name + ".png"), 8, 4, [&](int x, int y) -> std::uint8_t {
        // Row 0 at columns 0 and 4 is colour 15: the top-left pixel of each 4 x 4 block.
        if (y == 0 && x % 4 == 0) return 15;
        return x < 4 ? a : b;
    });
    writeText(folder / (name + ".json"), spriteJson(frames));
}

std::vector<FrameLayout> plainFrames(int count) {
    // Each frame crops the left block at (0, 0), so it shows colour a.
    return std::vector<FrameLayout>(static_cast<std::size_t>(count),
                                    FrameLayout{0, 0, 4, 4, 0, 0, 0, 0});
}

}  // namespace

std::uint8_t glyphPixel(int glyph, int x, int y) {
    // Bit j of the glyph number is a colour-15 stroke in column j of row 0. For example 'O', code
    // 79 minus the first code 32, is glyph 47 = 101111 in binary, which leaves column 4 at 1.
    if (y == 0) return x < 6 && ((glyph >> x) & 1) ? 15 : 1;
    if (x == 0) return 15;
    if (y == 7 && x == 7 && glyph >= 2 && glyph <= 5) return 16;
    if (y == 7 && x == 6) return 4;
    if (y == 7 && x == 5 && glyph == 58) return 24;  // 'Z': an OR pixel of 8
    return 1;
}

int glyphAt(const std::vector<std::uint8_t>& pixels, int width, int left, int top) {
    // Reads six pixels of row top, starting at column left. Bit j is set when that pixel is 15,
    // which reverses row 0 of glyphPixel.
    int g = 0;
    for (int j = 0; j < 6; ++j) {
        if (pixels[static_cast<std::size_t>(top * width + left + j)] == 15) g |= 1 << j;
    }
    return g;
}

void writePicture(const fs::path& path, int width, int height,
                  const std::function<std::uint8_t(int, int)>& pixel) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            pixels[static_cast<std::size_t>(y * width + x)] = pixel(x, y);
    }
    // The PNG palette has 17 greys, entry i at 15 * i, so index 16 has an entry too.
    std::vector<gfx::Rgb8> colours(17);
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const auto v = static_cast<std::uint8_t>(i * 15);
        colours[i] = gfx::Rgb8{v, v, v};
    }
    ASSERT_TRUE(gfx::saveIndexedPng(path, pixels, width, height, colours));
}

void writeGraphicsData(const fs::path& root) {
    const fs::path g = root / "assets/graphics";
    const fs::path s = g / "sprites";

    // 32 columns x 44 rows of tiles; tile n is filled with n mod 16, the two panel tiles carry
    // their own colour with corners of 10 (the icons' transparent colour).
    writeText(g / "tiles.json",
              "{\"columns\": 32, \"count\": 1392, \"collision_tiles\": 0, \"attributes\": []}");
    writePicture(g / "tiles.png", 512, 704, [](int x, int y) -> std::uint8_t {
        // Tile number from the pixel, with 16-pixel cells and 32 per row: pixel (20, 33) is tile 2
        // * 32 + 1 = 65, filled with 65 mod 16 = 1.
        const int n = (y / 16) * 32 + x / 16;
        const int cx = x % 16;
        const int cy = y % 16;
        // True only for the four corner pixels of a cell, where x and y are each 0 or 15.
        const bool corner = (cx == 0 || cx == 15) && (cy == 0 || cy == 15);
        if (n == gfx::kLifeTile) return corner ? 10 : kLifeColour;
        if (n == gfx::kEmptyLifeTile) return corner ? 10 : kEmptyColour;
        return static_cast<std::uint8_t>(n % 16);
    });

    std::string dac = "{\"format\": \"wobbert-palette\", \"dac6\": [";
    // Sixteen DAC entries of 6-bit values: entry i is (4i, 2i, 63 - 4i), so entry 15 is (60, 30,
    // 3).
    for (int i = 0; i < 16; ++i) {
        if (i) dac += ",";
        dac += "[" + std::to_string(i * 4) + "," + std::to_string(i * 2) + "," +
               std::to_string(63 - i * 4) + "]";
    }
    writeText(root / "assets/palettes/vga.json", dac + "]}");

    writePicture(g / "panel.png", 320, 40, [](int, int) { return kPanelColour; });

    // Objects: 16 x 16 items, 4 columns, 6 items; item n is n + 1 with a transparent pixel at
    // (0, 0) and an OR pixel (16 + 2) at (1, 0).
    writeText(g / "objects.json", "{\"item_w\": 16, \"item_h\": 16, \"columns\": 4, \"count\": 6}");
    writePicture(g / "objects.png", 64, 32, [](int x, int y) -> std::uint8_t {
        const int n = (y / 16) * 4 + x / 16;
        if (y % 16 == 0 && x % 16 == 0) return 16;
        if (y % 16 == 0 && x % 16 == 1) return 18;
        return static_cast<std::uint8_t>(n + 1);
    });

    writeText(g / "font.json",
              "{\"item_w\": 8, \"item_h\": 8, \"columns\": 16, \"count\": 59, \"first_code\": 32}");
    // 128 x 32 holds 16 x 4 cells of 8 x 8, room for 64 glyphs of which 59 are listed; cell (col,
    // row) draws glyph row * 16 + col.
    writePicture(g / "font.png", 128, 32,
                 [](int x, int y) { return glyphPixel((y / 8) * 16 + x / 8, x % 8, y % 8); });

    // The logo sheet has no "columns": one column is assumed.
    writeText(g / "logo.json", "{\"item_w\": 8, \"item_h\": 4, \"count\": 1}");
    writePicture(g / "logo.png", 8, 4, [](int x, int) -> std::uint8_t { return x == 7 ? 16 : 3; });

    // Lift bodies: type 0 is 16 x 10 at (0, 0), type 1 16 x 4 at (16, 0); pixels (x + y) mod 17,
    // so the opaque copy also stores 16.
    writeText(
        g / "lifts.json",
        "{\"types\": [{\"x\":0,\"y\":0,\"w\":16,\"h\":10},{\"x\":16,\"y\":0,\"w\":16,\"h\":4}]}");
    writePicture(g / "lifts.png", 32, 10,
                 [](int x, int y) { return static_cast<std::uint8_t>((x + y) % 17); });

    // The glueon overlay starts at player frame 26 with glueon frames 1 then 0, and shades entry 1
    // is (3, -2, 0); the compose test probes these values.
    writeText(g / "draw_tables.json", R"({
        "format": "wobbert-draw-tables", "version": 1,
        "glueon_overlay": {"first_player_frame": 26, "frames": [1, 0]},
        "shades_overlay": {"entries": [[0, 0, 0], [3, -2, 0]]},
        "lift_rope": {"planes": [[24, 36, 66, 129], [0, 0, 0, 0], [255, 0, 0, 255], [1, 2, 4, 8]]},
        "energy_bar": {"columns": [5, 5, 7, 7, 9, 9],
                       "partial": [128, 192, 224, 240, 248, 252, 254, 255]}
    })");

    // Player frames 0 to 29; frame 1 is placed by its crop offset and a DOS x offset of 260.
    std::vector<FrameLayout> wobbert = plainFrames(30);
    wobbert[1] = FrameLayout{0, 0, 4, 4, 1, 2, 260, 3};
    writeSpriteSet(s, "wobbert", kWobbertColour, 14, wobbert);
    writeSpriteSet(s, "misc", kMiscColour, kMiscColour, plainFrames(16));
    writeSpriteSet(s, "frank", kFrankColour, kFrankColour, plainFrames(2));
    writeSpriteSet(s, "shades", kShadesColour, kShadesColour, plainFrames(1));
    writeSpriteSet(s, "glueon", kGlueonColour, kGlueonColour, plainFrames(2));
    // Balloon frames crop the right block, colour b, except frame 0, which crops the left block,
    // colour a.
    std::vector<FrameLayout> balloon(9, FrameLayout{4, 0, 4, 4, 0, 0, 0, 0});
    balloon[0] = FrameLayout{0, 0, 4, 4, 0, 0, 0, 0};
    writeSpriteSet(s, "balloon", kBalloonColour, kBalloonOtherColour, balloon);
    writeSpriteSet(s, "chandel", kChandelColour, kChandelColour, plainFrames(2));
}

const fs::path& fixtureRoot() {
    // The TempDir is created on first use and never destroyed, so the returned path stays valid
    // for the rest of the run.
    static testing_support::TempDir* dir = [] {
        auto* d = new testing_support::TempDir();
        writeGraphicsData(d->path());
        return d;
    }();
    return dir->path();
}

const gfx::GraphicsSet& fixtureSet() {
    static const gfx::GraphicsSet set = [] {
        std::optional<gfx::GraphicsSet> loaded = gfx::loadGraphicsSet(fixtureRoot());
        // A failed load ends the test program at once, so no test runs without a set.
        if (!loaded) std::abort();
        return std::move(*loaded);
    }();
    return set;
}

const world::World& fixtureWorld() {
    static const world::World w = [] {
        world::World world;
        const char* names[] = {"HALL", "", "CELLAR", "ABCDEFGHIJKLMNOPQRSTUVWXY", "TOWER"};
        for (int n = 0; n < 5; ++n) {
            world::Room room;
            room.id = n;
            room.name = names[n];
            for (auto& row : room.tiles)
                row.fill(static_cast<std::uint16_t>(n == 2 ? 0x8000 : n + 1));
            world.rooms.push_back(room);
        }
        world::Screen title;
        title.room = 1;
        for (auto& row : title.header) row.fill(5);
        world.screens["title"] = title;
        using Kind = world::TextItem::Kind;
        // The title text list: a position item at (2, 22), the text "AB", a switch to the panel
        // style, then the text "C".
        world.screenTexts["title"] = {
            {Kind::position, 2, 22, ""},
            {Kind::text, 0, 0, "AB"},
            {Kind::style, 0, 0, "panel"},
            {Kind::text, 0, 0, "C"},
        };
        world.rules.ballRooms = {27, 26, 25};
        return world;
    }();
    return w;
}

}  // namespace gfx_test

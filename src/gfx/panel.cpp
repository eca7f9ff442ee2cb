/*
 * Draws the 40-row status panel at the top of the frame: the panel picture is copied as is, then
 * the room name, life icons, energy bar, three-digit score and carried items are drawn over it.
 * drawPanel takes its values from the draw command (p1 room index, p2 lives, p3 energy, p4 score,
 * items), while drawInventory repaints only the item strip. The energy bar and score go through
 * writePlaneByte, which sets or clears chosen bits of each pixel's colour rather than writing
 * whole colours.
 */
#include <algorithm>
#include <string>

#include "gfx/blit.h"
#include "gfx/frame_renderer.h"
#include "gfx/text.h"

namespace gfx {

namespace {

constexpr int kPanelRows = 40;
constexpr int kNameField = 20;       // characters of the room name field
constexpr int kLivesLeft = 176;      // first life icon
constexpr int kLivesSlotsEnd = 224;  // empty slots are drawn up to here
// Byte columns are 8 pixels wide, so the bar starts at pixel 176.
constexpr int kEnergyByteColumn = 22;
constexpr int kEnergyTop = 6;
constexpr int kEnergyRows = 8;
// Column 17 puts the three score digits at pixels 136 to 159.
constexpr int kScoreByteColumn = 17;
constexpr int kScoreTop = 13;
// The DOS game printed a zero digit with the letter O of the font.
constexpr int kGlyphLetterO = 47;

void drawItems(IndexedFrame& frame, const Sheet& objects, const std::vector<sim::DrawItem>& items) {
    for (std::size_t j = 0; j < items.size(); ++j) {
        // Item j is drawn at x 16 + 16j, y 8, so the first three fill the 16..64 strip that
        // drawInventory restores before drawing.
        drawSheetItem(frame, objects, items[j].graphic, 16, 16, 16 + 16 * static_cast<int>(j), 8);
    }
}

// Copies a rectangle of the panel picture to the same place in the frame, as is.
void copyPanel(IndexedFrame& frame, const IndexedPicture& panel, int x0, int y0, int x1, int y1) {
    // Clipping the ends to both the panel picture and the frame keeps the index inside
    // panel.pixels; the starts are not clipped, so callers pass non-negative x0 and y0.
    x1 = std::min({x1, panel.width, kFrameWidth});
    y1 = std::min({y1, panel.height, kFrameHeight});
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            frame.at(x, y) = panel.pixels[static_cast<std::size_t>(y) * panel.width + x];
        }
    }
}

}  // namespace

// Graphic numbers of the first three items, with -1 for each empty slot; for example one item
// gives {g, -1, -1}.
std::array<std::int32_t, 3> inventoryGraphics(const std::vector<sim::DrawItem>& items) {
    std::array<std::int32_t, 3> graphics{-1, -1, -1};
    for (std::size_t j = 0; j < graphics.size() && j < items.size(); ++j) {
        graphics[j] = items[j].graphic;
    }
    return graphics;
}

void drawPanel(IndexedFrame& frame, const GraphicsSet& graphics, const world::World& world,
               const sim::DrawCommand& command) {
    copyPanel(frame, graphics.panel, 0, 0, kFrameWidth, kPanelRows);

    // An out-of-range room index leaves the name field as the panel picture drew it.
    if (command.p1 >= 0 && static_cast<std::size_t>(command.p1) < world.rooms.size()) {
        const std::string& name = world.rooms[static_cast<std::size_t>(command.p1)].name;
        // A longer name is drawn in full from the field's start, so only as much of it as the
        // frame's 40 columns can show is taken.
        const std::int64_t pad = (kNameField - static_cast<std::int64_t>(name.size())) / 2;
        // Centring: a 6-character name gets (20 - 6) / 2 = 7 leading spaces and is padded to 20; a
        // 25-character name gives -2, clamped to no padding.
        std::string field(static_cast<std::size_t>(std::max<std::int64_t>(pad, 0)), ' ');
        field.append(name, 0, kFrameWidth / 8);
        if (field.size() < kNameField) field.resize(kNameField, ' ');
        drawText(frame, graphics.font, 1, 32, field, TextStyle::kPlain);
    }

    int x = kLivesLeft;
    // Life icons sit 16 pixels apart from x 176; empty slots then fill up to x 224, so three slots
    // show, and more lives than that carry on to the frame's edge.
    for (int i = 0; i < command.p2 && x < kFrameWidth; ++i, x += 16) {
        drawTile(frame, graphics.tiles, kLifeTile, x, 16);
    }
    for (; x < kLivesSlotsEnd; x += 16) drawTile(frame, graphics.tiles, kEmptyLifeTile, x, 16);

    drawEnergyBar(frame, graphics.tables, command.p3);
    drawScore(frame, graphics.font, command.p4);
    drawItems(frame, graphics.objects, command.items);
}

void drawInventory(IndexedFrame& frame, const GraphicsSet& graphics,
                   const std::vector<sim::DrawItem>& items) {
    copyPanel(frame, graphics.panel, 16, 8, 64, 24);
    drawItems(frame, graphics.objects, items);
}

// Each column holds 8 units: energy 20 gives (20 - 1) / 8 = 2 full columns, column 2 takes
// energyPartial[19 % 8 = 3], and the rest are cleared; energy 0 clears every column.
void drawEnergyBar(IndexedFrame& frame, const DrawTables& tables, std::uint32_t energy) {
    const std::vector<std::int32_t>& columns = tables.energyColumns;
    const std::size_t n = columns.size();
    auto column = [&](std::size_t i, std::int32_t bits) {
        for (int row = kEnergyTop; row < kEnergyTop + kEnergyRows; ++row) {
            // columns[i] is the plane mask of column i, so each column sets only its own colour
            // bits and clears them where bits are 0.
            writePlaneByte(frame, kEnergyByteColumn + static_cast<int>(i), row,
                           static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(columns[i]));
        }
    };
    std::size_t i = 0;
    if (energy >= 1) {
        // Capping at n keeps a large energy inside the table; when full reaches n no partial
        // column is drawn.
        const std::size_t full = std::min<std::size_t>((energy - 1) / 8, n);
        for (; i < full; ++i) column(i, 0xFF);
        if (i < n) {
            column(i, tables.energyPartial[(energy - 1) % 8]);
            ++i;
        }
    }
    for (; i < n; ++i) column(i, 0);
}

void drawScore(IndexedFrame& frame, const Sheet& font, std::uint32_t score) {
    const std::uint32_t v = shownScore(score);
    const std::uint32_t digits[3] = {v / 100, (v - 100 * (v / 100)) / 10, v % 10};
    const IndexedPicture& pic = font.picture;
    for (int k = 0; k < 3; ++k) {
        // Digit d uses glyph d + 16, matching glyphOf's code - 32 (digit 1 is code 49, glyph 17);
        // a zero digit uses the letter O.
        const int glyph = digits[k] != 0 ? static_cast<int>(digits[k]) + 16 : kGlyphLetterO;
        // A glyph at or past the font's count draws no strokes, but its cell still gets the
        // background.
        const bool drawn = glyph < font.count;
        const std::int64_t gx = sheetItemX(font, glyph);
        const std::int64_t gy = sheetItemY(font, glyph);
        for (int r = 0; r < 8; ++r) {
            std::uint8_t m = 0;
            for (int i = 0; i < 8 && drawn; ++i) {
                const std::int64_t sx = gx + i;
                const std::int64_t sy = gy + r;
                // Pixels beyond the picture count as background.
                if (sx >= pic.width || sy >= pic.height) continue;
                int p = pic.pixels[static_cast<std::size_t>(sy) * pic.width + sx];
                if (p == kTransparent) p = 0;
                // Bits 2 and 3 of a pixel mark a stroke; pixel i of the cell is bit 7 - i of the
                // byte.
                if ((p & 12) != 0) m = static_cast<std::uint8_t>(m | (0x80 >> i));
            }
            // Two plane writes: all of plane 0 set, then planes 1-3 set outside the strokes, so
            // a digit shows as colour 1 on colour 15.
            writePlaneByte(frame, kScoreByteColumn + k, kScoreTop + r, 0xFF, 1);
            writePlaneByte(frame, kScoreByteColumn + k, kScoreTop + r,
                           static_cast<std::uint8_t>(~m & 0xFF), 14);
        }
    }
}

}  // namespace gfx

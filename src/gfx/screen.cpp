/*
 * Draws full screens: drawScreenTiles lays down the world's named screen (a fill with colour 15,
 * the header tile rows and the screen's room from y 32), and drawScreen adds the logo and walks
 * the named text list. The text list works like a small program: position items set a cursor,
 * style items change the style, and text items draw at the cursor and move it on by their length.
 */
#include "gfx/screen.h"

#include "gfx/blit.h"
#include "gfx/text.h"

namespace gfx {

bool drawScreenTiles(IndexedFrame& frame, const TileSet& tiles, const world::World& world,
                     const std::string& screenName) {
    auto screen = world.screens.find(screenName);
    if (screen == world.screens.end()) return false;
    frame.pixels.fill(15);
    for (int r = 0; r < world::kScreenHeaderRows; ++r) {
        for (int k = 0; k < world::kRoomColumns; ++k) {
            drawTile(
                frame, tiles,
                screen->second.header[static_cast<std::size_t>(r)][static_cast<std::size_t>(k)],
                k * 16, r * 16);
        }
    }
    const int room = screen->second.room;
    if (room >= 0 && static_cast<std::size_t>(room) < world.rooms.size()) {
        // A room index outside the world's rooms leaves only the fill and the header rows.
        drawRoomTiles(frame, tiles, world.rooms[static_cast<std::size_t>(room)], 32);
    }
    return true;
}

void drawScreen(const FrameRenderer& renderer, IndexedFrame& frame, const std::string& screenName,
                const std::string& textName) {
    const GraphicsSet& g = *renderer.graphics;
    // The result is ignored, so an unknown screen name keeps the frame's earlier contents under
    // the logo and any text.
    drawScreenTiles(frame, g.tiles, *renderer.world, screenName);
    blit(frame, g.logo.picture, 0, 0, g.logo.itemW, g.logo.itemH, g.logoX, g.logoY, 0, kFrameHeight,
         false);

    auto list = renderer.world->screenTexts.find(textName);
    if (list == renderer.world->screenTexts.end()) return;
    // 64-bit, so that a position anywhere in the 32-bit range moves the text out of sight
    // rather than overflowing.
    std::int64_t col = 0;
    std::int64_t row = 0;
    TextStyle style = TextStyle::kPlain;
    for (const world::TextItem& item : list->second) {
        switch (item.kind) {
            case world::TextItem::Kind::position:
                col = item.column;
                row = item.row;
                break;
            case world::TextItem::Kind::style:
                style = textStyleByName(item.text);
                break;
            case world::TextItem::Kind::text:
                // Rows count 8-pixel text lines and columns count characters, so "PLAY" at column
                // 10 leaves the cursor at 14 for the next text item.
                drawText(frame, g.font, col, row * 8, item.text, style);
                col += static_cast<std::int64_t>(item.text.size());
                break;
        }
    }
}

}  // namespace gfx

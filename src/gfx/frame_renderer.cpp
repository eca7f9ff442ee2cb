/*
 * Carries out the simulation's draw commands on two indexed pages, as the DOS game did with its
 * video pages. Commands draw into the draw page and update that page's PanelCache, so the film
 * strip can later redraw the panel of whichever page is shown. A flip swaps the roles of the
 * pages. The inventory is the exception: it is written to both pages and both caches.
 */
#include "gfx/frame_renderer.h"

#include "gfx/blit.h"
#include "gfx/bubble.h"

namespace gfx {

namespace {

constexpr int kPlayTop = 40;

bool validRoom(const world::World& world, std::int32_t room) {
    return room >= 0 && static_cast<std::size_t>(room) < world.rooms.size();
}

}  // namespace

void drawRoomTiles(IndexedFrame& frame, const TileSet& tiles, const world::Room& room, int top) {
    // Each tile is 16 pixels square: column j lands at x 16j, row i at top + 16i.
    for (int i = 0; i < world::kRoomRows; ++i) {
        for (int j = 0; j < world::kRoomColumns; ++j) {
            drawTile(frame, tiles,
                     room.tiles[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)], j * 16,
                     top + i * 16);
        }
    }
}

void drawLift(IndexedFrame& frame, const GraphicsSet& graphics, const sim::LiftRecord& lift) {
    // Lift x is reduced to a byte column: x 37 gives column 4, so the body starts at pixel 32.
    const int bx = lift.x / 8;
    if (lift.type == 0 && lift.y > kPlayTop) {
        // The rope hangs from the top of the play area to the lift in alternating bit patterns;
        // the DOS loop drew it two rows at a time, hence the even count (one row is still drawn).
        const int n = lift.y - kPlayTop;
        // With the lift at y 45, n is 5 and four rows are drawn, 44 up to 41; row 40 stays blank.
        const int rows = n == 1 ? 1 : n & ~1;
        for (int i = 0; i < rows; ++i) {
            const int row = lift.y - 1 - i;
            for (int k = 0; k < 4; ++k) {
                const auto& p = graphics.tables.ropePlanes[static_cast<std::size_t>(k)];
                // Even rows counted up from the lift use entries 2 and 3 of each plane's pattern,
                // odd rows entries 0 and 1. Each plane is written under its own mask, so the four
                // writes build each pixel's 4-bit colour.
                const std::int32_t left = i % 2 == 0 ? p[2] : p[0];
                const std::int32_t right = i % 2 == 0 ? p[3] : p[1];
                const auto mask = static_cast<std::uint8_t>(1 << k);
                writePlaneByte(frame, bx + 2, row, static_cast<std::uint8_t>(left), mask);
                writePlaneByte(frame, bx + 3, row, static_cast<std::uint8_t>(right), mask);
            }
        }
    }

    const LiftPictures& pictures = graphics.lifts;
    if (lift.type >= pictures.types.size() || lift.h == 0) return;
    const LiftType& r = pictures.types[lift.type];
    const IndexedPicture& pic = pictures.picture;
    // The rectangle's corner may be any 32-bit number: its source rows and columns are counted in
    // 64 bits and clipped to the picture.
    for (int i = 0; i < r.h && i < lift.h; ++i) {
        const int ty = lift.y + i;
        const std::int64_t sy = std::int64_t{r.y} + i;
        if (ty < kPlayTop || ty >= kFrameHeight || sy < 0 || sy >= pic.height) continue;
        for (int j = 0; j < r.w && j < lift.w_words * 16; ++j) {
            const int tx = bx * 8 + j;
            const std::int64_t sx = std::int64_t{r.x} + j;
            if (tx < 0 || tx >= kFrameWidth || sx < 0 || sx >= pic.width) continue;
            frame.at(tx, ty) = pic.pixels[static_cast<std::size_t>(sy) * pic.width + sx];
        }
    }
}

void applyCommand(FrameRenderer& renderer, const sim::DrawCommand& command) {
    const GraphicsSet& graphics = *renderer.graphics;
    const world::World& world = *renderer.world;
    IndexedFrame& page = renderer.drawFrame();
    // Everything except the inventory touches only the draw page and its cache, so the shown page
    // keeps its state until the next flip.
    PanelCache& cache = renderer.caches[static_cast<std::size_t>(renderer.drawPage)];
    switch (command.kind) {
        case sim::kDrawRoom:
            if (validRoom(world, command.p1)) {
                drawRoomTiles(page, graphics.tiles,
                              world.rooms[static_cast<std::size_t>(command.p1)], kPlayTop);
            }
            break;
        case sim::kDrawTile:
            // Tile coordinates are in 8-pixel units, with the row counted from the play top; only
            // the low 16 bits of p1 name the tile.
            drawTile(page, graphics.tiles, static_cast<std::uint16_t>(command.p1 & 0xFFFF),
                     command.p2 * 8, static_cast<int>(command.p3) * 8 + kPlayTop);
            break;
        case sim::kDrawObjects:
            for (const sim::DrawItem& item : command.items) {
                drawSheetItem(page, graphics.objects, item.graphic, 16, 16, item.x * 8, item.y);
            }
            break;
        case sim::kDrawLift:
            drawLift(page, graphics, command.lift);
            break;
        case sim::kDrawPanel:
            drawPanel(page, graphics, world, command);
            // A full panel replaces the whole cache and marks it valid: p1 is the room, p2 lives,
            // p3 energy and p4 score.
            cache = PanelCache{true,
                               command.p1,
                               command.p2,
                               static_cast<std::int32_t>(command.p3),
                               static_cast<std::int32_t>(command.p4),
                               inventoryGraphics(command.items)};
            break;
        case sim::kDrawEnergy:
            drawEnergyBar(page, graphics.tables, command.p3);
            cache.energy = static_cast<std::int32_t>(command.p3);
            break;
        case sim::kDrawScore:
            drawScore(page, graphics.font, command.p4);
            cache.score = static_cast<std::int32_t>(command.p4);
            break;
        case sim::kDrawInventory:
            // Both pages at once, so the inventory is right after the next flip as well.
            for (int p = 0; p < 2; ++p) {
                drawInventory(renderer.pages[static_cast<std::size_t>(p)], graphics, command.items);
                renderer.caches[static_cast<std::size_t>(p)].inventory =
                    inventoryGraphics(command.items);
            }
            break;
        case sim::kDrawBubble:
            drawBubble(renderer, page, command);
            break;
        case sim::kDrawSnapshot:
            break;
        case sim::kDrawFlip:
            // After the flip, the page just drawn is the shown page.
            renderer.drawPage = 1 - renderer.drawPage;
            break;
        default:
            break;
    }
}

}  // namespace gfx

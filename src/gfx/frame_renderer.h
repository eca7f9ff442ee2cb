#pragma once

#include <array>
#include <cstdint>

#include "gfx/core/picture.h"
#include "gfx/graphics_set.h"
#include "sim/draw_command.h"
#include "world/world.h"

namespace gfx {

// What the panel drawn into one page shows; the film strip redraws the panel from it.
struct PanelCache {
    bool valid = false;  // set by the first full panel redraw of the page
    std::int32_t room = -1;
    std::int32_t lives = 0;
    std::int32_t energy = 0;
    std::int32_t score = 0;
    std::array<std::int32_t, 3> inventory{-1, -1, -1};  // object graphics, -1 = empty slot
    bool operator==(const PanelCache&) const = default;
};

// The DOS game's two video pages: commands draw into the draw page, a flip swaps them, and every
// presented frame is the shown page with the sprites drawn over it.
struct FrameRenderer {
    FrameRenderer(const GraphicsSet& graphics, const world::World& world)
        : graphics(&graphics), world(&world) {}

    const GraphicsSet* graphics;
    const world::World* world;
    std::array<IndexedFrame, 2> pages{};
    int drawPage = 0;
    std::array<PanelCache, 2> caches{};

    IndexedFrame& drawFrame() { return pages[static_cast<std::size_t>(drawPage)]; }
    const IndexedFrame& shownPage() const { return pages[static_cast<std::size_t>(1 - drawPage)]; }
    const PanelCache& shownCache() const { return caches[static_cast<std::size_t>(1 - drawPage)]; }
};

// Carries out one draw command on the pages (kinds 0 to 10).
void applyCommand(FrameRenderer& renderer, const sim::DrawCommand& command);

// One 8-pixel byte written with the EGA map mask: where a bit of `bits` is set the mask's planes
// are set in the pixel, elsewhere they are cleared (bit 7 is the leftmost pixel).
void writePlaneByte(IndexedFrame& frame, int byteColumn, int y, std::uint8_t bits,
                    std::uint8_t mask);

// The room's 10 x 20 tiles with their top row at pixel row `top`.
void drawRoomTiles(IndexedFrame& frame, const TileSet& tiles, const world::Room& room, int top);

// The whole panel: picture, room name, lives, energy bar, score and inventory (a kind 4 command).
void drawPanel(IndexedFrame& frame, const GraphicsSet& graphics, const world::World& world,
               const sim::DrawCommand& command);
void drawEnergyBar(IndexedFrame& frame, const DrawTables& tables, std::uint32_t energy);
void drawScore(IndexedFrame& frame, const Sheet& font, std::uint32_t score);
// The number the panel shows for a score: half of it, in 7 bits, as the DOS game's panel did.
constexpr std::uint32_t shownScore(std::uint32_t score) {
    return (score / 2) & 127;
}
void drawInventory(IndexedFrame& frame, const GraphicsSet& graphics,
                   const std::vector<sim::DrawItem>& items);
// A lift's rope (type 0) and body (types with a picture); chandeliers are sprites instead.
void drawLift(IndexedFrame& frame, const GraphicsSet& graphics, const sim::LiftRecord& lift);

// The inventory graphics of a command's items 0 to 2, -1 where missing.
std::array<std::int32_t, 3> inventoryGraphics(const std::vector<sim::DrawItem>& items);

}  // namespace gfx

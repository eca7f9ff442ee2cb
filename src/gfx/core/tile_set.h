#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "gfx/core/picture.h"
#include "sim/tile_attributes.h"

namespace gfx {

inline constexpr int kTileSize = 16;
// Tile numbers in rooms and screens with this bit set are empty cells: nothing is drawn.
inline constexpr std::uint16_t kEmptyTileBit = 0x8000;
// Panel tiles with a fixed role outside the world document.
inline constexpr std::uint16_t kLifeTile = 1382;
inline constexpr std::uint16_t kEmptyLifeTile = 1383;

// Collision values of one tile's 8 x 8 quadrants, indexed top-left, top-right, bottom-left,
// bottom-right (quadrant = (x / 8) % 2 + 2 * ((y / 8) % 2)); 0 empty, 1 solid, 2 step, 3 sinking.
using TileAttributes = sim::QuadrantAttributes;

struct TileSet {
    IndexedPicture picture;  // tile n at ((n % columns) * 16, (n / columns) * 16)
    std::int32_t columns = 0;
    std::int32_t count = 0;           // valid tile numbers are 0 to count - 1
    std::int32_t collisionTiles = 0;  // tiles 0 to collisionTiles - 1 have attributes
    std::vector<TileAttributes> attributes;
};

// Reads "tiles.json" and "tiles.png" from the graphics folder. The loaded set is checked so that
// every tile below count lies inside the picture and every collision tile has its attributes.
std::optional<TileSet> loadTileSet(const std::filesystem::path& graphicsFolder);

// The attributes of the collision tiles, as the simulation takes them.
sim::TileAttributes collisionAttributes(const TileSet& set);

// Copies tile n opaquely (value 16 included) with its top-left corner at (x, y), clipped to the
// frame. Empty cells draw nothing; numbers past the set draw nothing and warn once per process.
void drawTile(IndexedFrame& frame, const TileSet& set, std::uint16_t n, int x, int y);

}  // namespace gfx

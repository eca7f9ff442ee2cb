#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace sim {

// Collision values of one tile's 8 x 8 quadrants, indexed top-left, top-right, bottom-left,
// bottom-right; 0 empty, 1 solid, 2 step, 3 sinking.
using QuadrantAttributes = std::array<std::uint8_t, 4>;

// What the simulation needs of the tile set: the attributes of tiles 0 to size() - 1 (the tiles
// with collision attributes); every later tile is empty. The caller builds it from its tile set.
using TileAttributes = std::vector<QuadrantAttributes>;

}  // namespace sim

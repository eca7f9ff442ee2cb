#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace sim {

// The collision value of an 8 x 8 cell. A step is climbed when walked into but is no wall; a
// sinking floor lets the player down one pixel every other step.
enum CollisionAttribute : std::uint8_t {
    kAttributeEmpty = 0,
    kAttributeSolid = 1,
    kAttributeStep = 2,
    kAttributeSinking = 3,
};

// Collision values of one tile's 8 x 8 quadrants, indexed top-left, top-right, bottom-left,
// bottom-right.
using QuadrantAttributes = std::array<std::uint8_t, 4>;

// What the simulation needs of the tile set: the attributes of tiles 0 to size() - 1 (the tiles
// with collision attributes); every later tile is empty. The caller builds it from its tile set.
using TileAttributes = std::vector<QuadrantAttributes>;

}  // namespace sim

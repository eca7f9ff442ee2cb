#pragma once

#include <cstdint>

namespace sim {

class Simulation;

// The x offsets of the player's feet from x: the probe points of every floor, ceiling and
// head-room test.
inline constexpr int kFeetOffsets[4] = {10, 18, 26, 29};

// What the room holds at a point of the play area.
struct Collision {
    std::uint8_t attribute = 0;  // 0 empty, 1 solid, 2 step, 3 sinking
    std::int32_t tile = -1;      // -1 outside the play area
};

// The collision attribute and tile at the player's position plus (dx, dy) in the current room;
// empty outside the play area. Raises NotModelled for a room the world does not have.
Collision collisionAt(const Simulation& sim, int dx, int dy);

}  // namespace sim

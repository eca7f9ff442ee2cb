#pragma once

#include <cstdint>

#include "sim/simulation.h"
#include "sim/tile_attributes.h"

namespace sim {

// The x offsets of the player's feet from x: the probe points of every floor, ceiling and
// head-room test.
inline constexpr int kFeetOffsets[4] = {10, 18, 26, 29};

// Tiles from this number on are script graphics: they never collide in the tests that read the
// room tile table directly (balls, the follower), and they may not be dropped onto.
inline constexpr std::uint32_t kFirstScriptTile = 912;

// What the room holds at a point of the play area.
struct Collision {
    std::uint8_t attribute = kAttributeEmpty;  // a CollisionAttribute
    std::int32_t tile = -1;                    // -1 outside the play area
};

// Raises NotModelled for a collision lookup in a room the world does not have.
[[noreturn]] void collisionRoomMissing(int room);

// The collision attribute and tile at the player's position plus (dx, dy) in the current room;
// empty outside the play area. Raises NotModelled for a room the world does not have. Inline:
// the player's movement asks this several times every tick.
inline Collision collisionAt(const Simulation& sim, int dx, int dy) {
    const GameState& s = sim.state();
    // The DOS game computed in unsigned 16 bits: left of the screen wraps to a large number.
    const auto px = static_cast<std::uint16_t>(s.x + dx);
    if (px >= 320) return {kAttributeEmpty, -1};
    const auto py = static_cast<std::uint16_t>(s.y + dy);
    const auto q = static_cast<std::uint16_t>(py - 40);
    if (q > 159) return {kAttributeEmpty, -1};
    if (s.room >= sim.roomCount()) collisionRoomMissing(s.room);
    const int row = q / 8;
    const int column = px / 8;
    return {sim.cellAttribute(s.room, row, column), sim.roomTile(s.room, row / 2, column / 2)};
}

// The attribute of quadrant `quadrant` of the tile at (row, column) of `room`, read from the room
// tile table as the DOS game read it: one flat table of 200 tiles per room, so a column past the
// edge reads the next row and a row past the bottom reads the next room. Tiles of 912 and above
// and reads outside the table are empty.
std::uint8_t tableAttribute(const Simulation& sim, int room, int row, int column, int quadrant);

}  // namespace sim

/*
 * Out-of-line parts of collision lookup: raising NotModelled for a missing room, and reading one
 * quadrant attribute straight from the flat room tile table.
 */
#include "sim/collision.h"

#include <string>

#include "sim/simulation.h"

namespace sim {

void collisionRoomMissing(int room) {
    throw Simulation::NotModelled("collision lookup in room " + std::to_string(room));
}

std::uint8_t tableAttribute(const Simulation& sim, int room, int row, int column, int quadrant) {
    const auto& table = sim.roomTiles();
    // Example: room 1, row 3, column 25 gives index 285, which is row 4, column 5 of room 1.
    const long long index = room * 200LL + row * 20LL + column;
    if (index < 0 || index >= static_cast<long long>(table.size())) return kAttributeEmpty;
    const std::uint16_t tile = table[static_cast<std::size_t>(index)];
    if (tile >= kFirstScriptTile) return kAttributeEmpty;
    return sim.tileAttribute(tile, quadrant);
}

}  // namespace sim

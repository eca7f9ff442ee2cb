#include "sim/collision.h"

#include <string>

#include "sim/simulation.h"

namespace sim {

Collision collisionAt(const Simulation& sim, int dx, int dy) {
    const GameState& s = sim.state();
    // The DOS game computed in unsigned 16 bits: left of the screen wraps to a large number.
    const auto px = static_cast<std::uint16_t>(s.x + dx);
    if (px >= 320) return {0, -1};
    const auto py = static_cast<std::uint16_t>(s.y + dy);
    const auto q = static_cast<std::uint16_t>(py - 40);
    if (q > 159) return {0, -1};
    if (s.room >= sim.roomCount()) {
        throw Simulation::NotModelled("collision lookup in room " + std::to_string(s.room));
    }
    const std::uint16_t tile = sim.roomTile(s.room, q / 16, px / 16);
    const int quadrant = (px / 8) % 2 + 2 * ((q / 8) % 2);
    return {sim.tileAttribute(tile, quadrant), tile};
}

std::uint8_t tableAttribute(const Simulation& sim, int room, int row, int column, int quadrant) {
    const auto& table = sim.roomTiles();
    const long long index = room * 200LL + row * 20LL + column;
    if (index < 0 || index >= static_cast<long long>(table.size())) return 0;
    const std::uint16_t tile = table[static_cast<std::size_t>(index)];
    return tile < kFirstScriptTile ? sim.tileAttribute(tile, quadrant) : 0;
}

}  // namespace sim

#include "sim/actors.h"

#include <algorithm>

#include "sim/simulation.h"
#include "world/world.h"

namespace sim {

std::uint8_t actorTypeByte(const Simulation& sim, int offset) {
    const auto& table = sim.actorTypes();
    return offset >= 0 && offset < std::ssize(table) ? table[static_cast<std::size_t>(offset)] : 0;
}

// Not modelled yet: the room characters and the room-29 walker. A room without actors, with the
// walker gone, needs nothing.
void updateRoomActors(Simulation& sim) {
    const GameState& s = sim.state();
    if (s.first_actor >= 0 && static_cast<std::size_t>(s.first_actor) < s.actors.size() &&
        s.actors[static_cast<std::size_t>(s.first_actor)].room == s.room) {
        throw Simulation::NotModelled("not modelled yet: actors");
    }
    if (!(s.mover.frame & 0x80)) throw Simulation::NotModelled("not modelled yet: the walker");
}

// Not modelled yet: hitting balls. Outside the ball rooms, or with no ball in play, nothing
// happens.
void batCheck(Simulation& sim) {
    const GameState& s = sim.state();
    const auto& rooms = sim.world().rules.ballRooms;
    const auto last = std::find(rooms.rbegin(), rooms.rend(), s.room);
    if (last == rooms.rend() || rooms.rend() - last - 1 > 2) return;
    for (const ActorRecord& ball : s.pool2) {
        if (ball.state != 0) throw Simulation::NotModelled("not modelled yet: the bat check");
    }
}

}  // namespace sim

#include "sim/lifts.h"

#include "sim/simulation.h"

namespace sim {

namespace {
std::uint8_t stopByte(const Simulation& sim, int index) {
    const auto& table = sim.liftStops();
    return index >= 0 && index < std::ssize(table) ? table[static_cast<std::size_t>(index)] : 255;
}
}  // namespace

std::uint8_t liftStopY(const Simulation& sim, int stop) {
    return stopByte(sim, stop + 2);
}
std::uint8_t liftStopRoom(const Simulation& sim, int stop) {
    return stopByte(sim, stop + 3);
}

void selectCurrentLift(Simulation& sim) {
    GameState& s = sim.state();
    s.current_lift = -1;
    for (std::size_t i = 0; i < s.lifts.size(); ++i) {
        const std::uint8_t room = s.lifts[i].room;
        if (room == s.room || (s.room == 29 && room == 30) || (s.room == 30 && room == 29)) {
            s.current_lift = static_cast<std::int32_t>(i);
            return;
        }
    }
}

// Not modelled yet: the travelling room-29 lift. Without it, or while it rests at its stop,
// nothing happens.
void updateRoom29Lift(Simulation& sim) {
    const GameState& s = sim.state();
    if (s.lifts.size() < 3) return;
    const LiftRecord& lift = s.lifts[2];
    if (liftStopRoom(sim, lift.stop) == lift.room && liftStopY(sim, lift.stop) == lift.y) return;
    throw Simulation::NotModelled("not modelled yet: the room-29 lift");
}

// Not modelled yet: the chandelier. Rooms whose lift is no chandelier need nothing.
void updateChandelier(Simulation& sim) {
    const GameState& s = sim.state();
    if (s.current_lift >= 0 && static_cast<std::size_t>(s.current_lift) < s.lifts.size() &&
        s.lifts[static_cast<std::size_t>(s.current_lift)].type == 3) {
        throw Simulation::NotModelled("not modelled yet: the chandelier");
    }
}

}  // namespace sim

#include "sim/interpreter.h"

#include <algorithm>

#include "sim/simulation.h"
#include "world/world.h"

namespace sim {

// Not modelled yet: the script interpreter. A room without script entities and without the
// shared thread needs nothing.
void runEntities(Simulation& sim) {
    const GameState& s = sim.state();
    const auto& shared = sim.world().rules.sharedThreadRooms;
    if (std::find(shared.begin(), shared.end(), s.room) != shared.end()) {
        throw Simulation::NotModelled("not modelled yet: the shared thread");
    }
    if (s.room != s.entity_room) return;
    for (const ScriptEntity& e : sim.blocks().entities) {
        if (e.room == s.entity_room) {
            throw Simulation::NotModelled("not modelled yet: script entities");
        }
    }
}

// Not modelled yet: touch scripts. Without energy, or in a room without touch boxes, nothing runs.
void runTouchBoxes(Simulation& sim) {
    const GameState& s = sim.state();
    if (s.energy == 0 || s.room != s.entity_room) return;
    for (const ScriptEntity& e : sim.blocks().entities) {
        if (e.room == s.entity_room && e.touch >= 0) {
            throw Simulation::NotModelled("not modelled yet: touch scripts");
        }
    }
}

}  // namespace sim

#include "sim/objects.h"

#include "sim/simulation.h"
#include "world/world.h"

namespace sim {

// Not modelled yet: picking up and dropping. Without a fire press nothing happens.
void fireHandling(Simulation& sim) {
    const GameState& s = sim.state();
    if (s.pstate >= 9 || !(s.input[0] & kInputFire)) return;
    throw Simulation::NotModelled("not modelled yet: fire handling");
}

bool winReached(const Simulation& sim) {
    const auto& wanted = sim.world().rules.winObjects;
    if (wanted.empty()) return false;
    const GameState& s = sim.state();
    for (int i : wanted) {
        if (i < 0 || static_cast<std::size_t>(i) >= s.objects.size()) return false;
        if (s.objects[static_cast<std::size_t>(i)].room != 0xFF) return false;
    }
    return true;
}

}  // namespace sim

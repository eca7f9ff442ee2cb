/*
 * Energy drain for the player: each call clears on_ground and lowers energy by one, never below
 * zero; the even-step variant skips odd frame counts.
 */
#include "sim/energy.h"

#include "sim/simulation.h"

namespace sim {

std::uint8_t takeEnergy(Simulation& sim) {
    GameState& s = sim.state();
    s.on_ground = 0;
    if (s.energy > 0) {
        --s.energy;
        if (s.energy == 0) s.flags[11] = 0;
    }
    return s.energy;
}

std::uint8_t takeEnergyEvenSteps(Simulation& sim) {
    GameState& s = sim.state();
    s.on_ground = 0;
    if (s.frame_counter & 1) return s.energy;
    return takeEnergy(sim);
}

}  // namespace sim

#pragma once

#include <cstdint>

namespace sim {

class Simulation;

// The player loses one unit of energy (native "take_energy"); flag 11 is cleared when it runs
// out. Also clears on_ground. Returns the energy left.
std::uint8_t takeEnergy(Simulation& sim);
// The same on even steps only (native "take_energy_even_steps"): touching a character or a ball
// costs one unit every other step.
std::uint8_t takeEnergyEvenSteps(Simulation& sim);

}  // namespace sim

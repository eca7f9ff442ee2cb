#pragma once

namespace sim {

class Simulation;

// The player state machine: one run per player update (two when a walk turns into a jump).
void runPlayerStates(Simulation& sim);

}  // namespace sim

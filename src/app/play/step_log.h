#pragma once

#include <vector>

#include "sim/simulation.h"

namespace app {

// The inputs of every step of a game since it began, in order, with the cheat bits the game
// applied.
using StepLog = std::vector<sim::InputStep>;

}  // namespace app

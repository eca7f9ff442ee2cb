#pragma once

namespace sim {

class Simulation;

// Fire: the fire puzzle, picking up and dropping (every post-step).
void fireHandling(Simulation& sim);
// Every object of the "win" rule is used up; never with an empty list.
bool winReached(const Simulation& sim);

}  // namespace sim

#pragma once

namespace sim {

class Simulation;

// The shared thread and the current room's entity threads, and their graphic lists.
void runEntities(Simulation& sim);
// The touch scripts of the room's entities while the player stands in their boxes.
void runTouchBoxes(Simulation& sim);

}  // namespace sim

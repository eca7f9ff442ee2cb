#pragma once

#include <cstdint>

namespace sim {

class Simulation;

// Byte of the actor-type table at an offset; 0 outside the table.
std::uint8_t actorTypeByte(const Simulation& sim, int offset);

// The actors of the current room from first_actor on, then the room-29 walker.
void updateRoomActors(Simulation& sim);
// The player's bat against the balls of a ball room (after every lift redraw).
void batCheck(Simulation& sim);

}  // namespace sim

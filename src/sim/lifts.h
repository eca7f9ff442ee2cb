#pragma once

#include <cstdint>

namespace sim {

class Simulation;

// The y and room of the lift stop at offset `stop` in the lift stop table (bytes stop + 2 and
// stop + 3); 255 outside the table.
std::uint8_t liftStopY(const Simulation& sim, int stop);
std::uint8_t liftStopRoom(const Simulation& sim, int stop);

// current_lift = the first lift of the current room; rooms 29 and 30 share their lift.
void selectCurrentLift(Simulation& sim);
// The lift that travels by itself between rooms 29 and 30 (the third lift record).
void updateRoom29Lift(Simulation& sim);
// A falling chandelier (a current lift of type 3).
void updateChandelier(Simulation& sim);

}  // namespace sim

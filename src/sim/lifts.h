#pragma once

#include <cstddef>
#include <cstdint>

namespace sim {

class Simulation;
struct LiftRecord;

// Lift records fixed in the DOS game's logic, as indices of `lifts`:
// the lift that travels by itself between rooms 29 and 30 (the third record), which its natives
// and its own update move;
inline constexpr std::size_t kRoom29LiftRecord = 2;
// the record whose y bounds the "pickup_from_lift29" objects (the fourth): they are in reach only
// from at or above it, which is the deck of the room-29 lift when it is docked.
inline constexpr std::size_t kPickupBoundLiftRecord = 3;

// The y and room of the lift stop at offset `stop` in the lift stop table (bytes stop + 2 and
// stop + 3); 255 outside the table.
std::uint8_t liftStopY(const Simulation& sim, int stop);
std::uint8_t liftStopRoom(const Simulation& sim, int stop);

// current_lift = the first lift of the current room; rooms 29 and 30 share their lift.
void selectCurrentLift(Simulation& sim);
// From fall: the player, who was at `oldY` before this fall step, lands on the current lift.
bool standOnLift(Simulation& sim, std::int16_t oldY);
// The player standing on the current lift works it; whether it acted.
bool liftControl(Simulation& sim);
// One step of the player riding lift `lift` towards its stop.
void liftMoveStep(Simulation& sim, LiftRecord& lift);
// The lift that travels by itself between rooms 29 and 30 (the third lift record).
void updateRoom29Lift(Simulation& sim);
// A falling chandelier (a current lift of type 3).
void updateChandelier(Simulation& sim);

}  // namespace sim

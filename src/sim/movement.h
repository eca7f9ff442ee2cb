#pragma once

#include <cstdint>

namespace sim {

class Simulation;

enum class Side : std::uint8_t { up, down, left, right };

// The exit value of the current room's side: the room number, 0x80 + door number, or 255 for no
// exit. Storing it into `room` makes the player leave; a door is resolved by the room entry.
std::uint8_t exitValue(const Simulation& sim, Side side);

// No solid tile just above any of the feet probes.
bool headRoom(const Simulation& sim);

// What one fall step did.
enum FallResult : int {
    kFalling = 0,  // still in the air (or left the room over its top or bottom)
    kLanded = 1,   // on a floor tile
    kOnEdge = 2,   // on the bottom edge of a room without a down exit
    kOnLift = 3,   // on the current lift
};

// One step of gravity on the player: vy counts up to 16, y moves by (vy + 2) / 4.
int fall(Simulation& sim);

// Two pixels sideways with walls and steps. False when the player climbed one pixel of a step
// (he is then off the 8-pixel grid until the climb is done).
bool walkStep(Simulation& sim, bool left);

}  // namespace sim

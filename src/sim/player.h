#pragma once

#include <cstdint>

namespace sim {

class Simulation;

// Player states (`pstate`).
enum PlayerState : std::uint8_t {
    kSettle = 0,
    kStanding = 1,
    kWalkLeft = 2,
    kWalkRight = 3,
    kStopLeft = 4,
    kStopRight = 5,
    kJumpUp = 6,
    kJumpLeft = 7,
    kJumpRight = 8,
    kHurt = 9,
    kSwingLeft = 10,
    kSwingRight = 11,
    kBoardRight = 12,
    kBoardLeft = 13,
    kRiseRight = 14,
    kRiseLeft = 15,
    kCatchRight = 16,
    kCatchLeft = 17,
    kRideRight = 18,
    kRideLeft = 19,
    kLeaveRight = 20,
    kLeaveLeft = 21,
    kDying = 22,
};

// The speed a jump starts with.
inline constexpr std::int16_t kJumpSpeed = -21;

// The player state machine: one run per player update (two when a walk turns into a jump).
void runPlayerStates(Simulation& sim);

// The balloon ride, states 12 to 21 (entered only from the scripts).
void runRideState(Simulation& sim);

}  // namespace sim

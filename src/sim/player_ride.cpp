/*
 * Steps the player through the balloon ride, one state per update: runRideState picks a helper
 * from pstate, and each helper moves the player and the balloon record together. Boarding, rising
 * and catching each add two to pstate, so the side is kept. Riding then carries both across rooms
 * until the descent room, and leaving ends in kSettle with the balloon hidden.
 */
#include "sim/movement.h"
#include "sim/player.h"
#include "sim/simulation.h"

// The balloon ride through a row of rooms. `carried` is the balloon; a frame with bit 7 set hides
// it. Many of its moves happen on odd steps only.

namespace sim {

namespace {

// Fixed in the DOS game's logic: the rooms where the ride comes down.
constexpr std::uint8_t kDescentRoomRight = 53;
constexpr std::uint8_t kDescentRoomLeft = 45;

bool oddStep(const GameState& s) {
    return (s.frame_counter & 1) != 0;
}

// k grows by one every eighth step. The balloon frame counts up from 0 on the right and down from
// 9 on the left, so it reaches 4 at pcount 32 (right, k 4) or 40 (left, k 5), and pstate moves on
// to the matching rise state. The player frame shifts only while k is odd.
void boarding(GameState& s, int offset, int direction) {
    ++s.pcount;
    const int k = s.pcount / 8;
    s.carried.x = static_cast<std::int16_t>(s.x + offset);
    s.carried.y = s.y;
    s.pframe = static_cast<std::uint8_t>(s.pframe + direction * (k % 2));
    s.carried.frame = static_cast<std::uint8_t>(direction > 0 ? k : 9 - k);
    if (s.carried.frame == 4) {
        s.pstate = static_cast<std::uint8_t>(s.pstate + 2);
        s.pcount = 0;
    }
}

// The balloon climbs one pixel every other step. When it is exactly 46 pixels above the player,
// pstate moves to the catch state and vy becomes -15.
void rising(GameState& s) {
    if (oddStep(s)) --s.carried.y;
    if (s.y - 46 == s.carried.y) {
        s.pstate = static_cast<std::uint8_t>(s.pstate + 2);
        s.vy = -15;
    }
}

// The player moves two pixels a step toward the balloon and fall is called. Once x reaches the
// holding point it is clamped there: a balloon at x 100 gives 81 on the right and 101 on the left.
void catching(Simulation& sim, bool right) {
    GameState& s = sim.state();
    if (oddStep(s)) --s.carried.y;
    s.x = static_cast<std::int16_t>(s.x + (right ? 2 : -2));
    fall(sim);
    if (right && s.x >= s.carried.x - 19) {
        s.pstate = kRideRight;
        s.pcount = 0;
        s.x = static_cast<std::int16_t>(s.carried.x - 19);
    } else if (!right && s.x <= s.carried.x + 1) {
        s.pstate = kRideLeft;
        s.pcount = 0;
        s.x = static_cast<std::int16_t>(s.carried.x + 1);
    }
}

void riding(Simulation& sim, bool right) {
    GameState& s = sim.state();
    const int r = right ? 1 : -1;
    ++s.pcount;
    if (s.pcount & 8) s.pframe = static_cast<std::uint8_t>(s.pframe + r);
    // The exit value is stored even when there is none: the room entry then stops the game.
    if (right && s.carried.x == 288) {
        s.room = exitValue(sim, Side::right);
        // Both positions keep the balloon 19 pixels right of the player, the same offset as in
        // catching.
        s.x = 0;
        s.carried.x = 19;
        return;
    }
    if (!right && s.carried.x == 0) {
        s.room = exitValue(sim, Side::left);
        s.x = 280;
        s.carried.x = 279;
        return;
    }
    s.x = static_cast<std::int16_t>(s.x + r);
    s.carried.x = static_cast<std::int16_t>(s.carried.x + r);
    // Only the descent room lowers the ride: the balloon drops one pixel every step and the player
    // one every other step. At y 104 the player is set down at 112 and starts leaving.
    if (s.room != (right ? kDescentRoomRight : kDescentRoomLeft)) return;
    ++s.carried.y;
    if (oddStep(s)) ++s.y;
    if (s.y == 104) {
        s.pcount = 0;
        s.y = 112;
        s.pframe = 26;
        s.pstate = right ? kLeaveRight : kLeaveLeft;
    }
}

// The balloon stays 8 pixels above the player while its frame counts from 3 down on the right or
// from 5 up on the left. At pcount 32 (k 4) the frame would be -1 or 9, so the ride ends and frame
// 255 hides the balloon.
void leaving(GameState& s, bool right) {
    ++s.pcount;
    s.carried.y = static_cast<std::int16_t>(s.y - 8);
    s.carried.x = static_cast<std::int16_t>(s.x + (right ? 36 : -20));
    const int k = s.pcount / 8;
    const int frame = right ? 3 - k : k + 5;
    if ((right && frame < 0) || (!right && frame == 9)) {
        s.pstate = kSettle;
        s.vy = 0;
        s.carried.frame = 255;
        return;
    }
    s.carried.frame = static_cast<std::uint8_t>(frame);
}

}  // namespace

void runRideState(Simulation& sim) {
    GameState& s = sim.state();
    switch (s.pstate) {
        case kBoardRight:
            boarding(s, 36, 1);
            break;
        case kBoardLeft:
            boarding(s, -19, -1);
            break;
        case kRiseRight:
        case kRiseLeft:
            rising(s);
            break;
        case kCatchRight:
        case kCatchLeft:
            catching(sim, s.pstate == kCatchRight);
            break;
        case kRideRight:
        case kRideLeft:
            riding(sim, s.pstate == kRideRight);
            break;
        case kLeaveRight:
        case kLeaveLeft:
            leaving(s, s.pstate == kLeaveRight);
            break;
        default:
            break;
    }
}

}  // namespace sim

#include "sim/player.h"

#include <array>
#include <string>

#include "sim/energy.h"
#include "sim/lifts.h"
#include "sim/movement.h"
#include "sim/simulation.h"

namespace sim {

namespace {

// The frame each state starts from in every run of the state machine.
constexpr std::array<std::uint8_t, 23> kBaseFrames = {
    26, 26, 0, 8, 20, 25, 27, 18, 23, 38, 60, 65, 48, 59, 50, 57, 51, 56, 52, 55, 26, 26, 35};

// How long each idle animation lasts, by idle_anim / 2.
constexpr std::array<std::uint8_t, 7> kIdleDurations = {100, 5, 31, 23, 15, 15, 5};

void idleAnimation(GameState& s) {
    if (--s.pcount == 0) {
        s.pcount = 25;
        if (s.idle_anim != 0) {
            s.idle_anim = 0;
        } else {
            const std::uint8_t n = nextRandom(s);
            if (n % 64 < 14) {
                s.idle_anim = n & 0x3E;
                s.pcount = kIdleDurations[s.idle_anim / 2];
            }
        }
    }
    switch (s.idle_anim / 2) {
        case 1:
            s.pframe = 28;
            break;
        case 2:
            s.pframe = (s.pcount & 8) ? 30 : 29;
            break;
        case 3:
            s.pframe = static_cast<std::uint8_t>(33 - s.pcount / 8);
            break;
        case 4:
            s.pframe = 33;
            break;
        case 5:
            s.pframe = 34;
            break;
        default:
            break;
    }
}

void standing(Simulation& sim) {
    GameState& s = sim.state();
    const int r = fall(sim);
    if (r == kFalling) return;  // falls with the standing frame
    idleAnimation(s);
    if (r == kOnLift && liftControl(sim)) return;
    s.on_ground = 1;
    // Left is tested first, and a direction wins over up.
    if (s.input[0] & kInputLeft) {
        s.pstate = kWalkLeft;
        s.pcount = 0;
    } else if (s.input[0] & kInputRight) {
        s.pstate = kWalkRight;
        s.pcount = 0;
    } else if ((s.input[0] & kInputUp) && headRoom(sim)) {
        s.pstate = kJumpUp;
        s.vy = kJumpSpeed;
    }
}

// Returns whether the state machine is to run once more at once (a walk turned into a jump).
bool walking(Simulation& sim) {
    GameState& s = sim.state();
    const bool left = s.pstate == kWalkLeft;
    s.pframe = static_cast<std::uint8_t>(s.pframe + s.pcount / 4);
    s.pcount = static_cast<std::uint8_t>((s.pcount + 1) & 31);
    const bool walked = walkStep(sim, left);
    if (!walked && (s.y & 7) != 0) return false;  // in the middle of a climb
    if (s.room != s.step_room) return false;
    // Walking off a ledge keeps the walking state while falling.
    if (fall(sim) == kFalling) return false;
    s.on_ground = 1;
    if (!(s.input[0] & (left ? kInputLeft : kInputRight))) {
        s.pcount = 12;
        s.pstate = left ? kStopLeft : kStopRight;
    } else if ((s.input[0] & kInputUp) && headRoom(sim)) {
        s.vy = kJumpSpeed;
        s.pstate = left ? kJumpLeft : kJumpRight;
        return true;
    }
    return false;
}

void stopping(GameState& s) {
    if (s.pcount >= 6) --s.pframe;
    if (--s.pcount == 0) s.pstate = kSettle;
}

void jumping(Simulation& sim) {
    GameState& s = sim.state();
    const bool left = s.pstate == kJumpLeft;
    if (s.vy <= -13) {
        s.pframe = static_cast<std::uint8_t>(s.pframe - 2);
    } else if (s.vy <= -5) {
        --s.pframe;
    }
    walkStep(sim, left);
    if (s.room == s.step_room && fall(sim) != kFalling) s.pstate = left ? kWalkLeft : kWalkRight;
}

void hurt(Simulation& sim) {
    GameState& s = sim.state();
    if (--s.pcount == 0) {
        s.pstate = kSettle;
        s.flags[11] = 0;
        return;
    }
    if (s.pcount & 4) s.pframe = 26;  // flicker
    takeEnergy(sim);
}

void swing(GameState& s, int direction) {
    const int k = s.pcount / 6;
    s.on_ground = 1;
    ++s.pcount;
    if (s.pcount >= 18) {
        s.pstate = static_cast<std::uint8_t>(s.pstate - 8);  // back to walking
        if (s.batted >= 0 && static_cast<std::size_t>(s.batted) < s.pool2.size()) {
            s.pool2[static_cast<std::size_t>(s.batted)].state = 0;  // the ball is gone
        }
    }
    s.pframe = static_cast<std::uint8_t>(s.pframe + direction * k);
}

void dying(GameState& s) {
    const int k = s.pcount / 4;
    s.pframe = static_cast<std::uint8_t>(s.pframe + k);
    if (k != 10) {
        ++s.pcount;
    } else if (s.dying[0] == 0) {
        s.dying = {1, 12};  // the countdown of the post-step takes over
    }
}

// One run of the state machine; true when it is to run again at once.
bool runOnce(Simulation& sim) {
    GameState& s = sim.state();
    if (s.pstate > kDying) {
        throw Simulation::NotModelled("player state " + std::to_string(s.pstate));
    }
    s.pframe = kBaseFrames[s.pstate];
    switch (s.pstate) {
        case kSettle:
            s.pstate = kStanding;
            s.pcount = 100;
            s.idle_anim = 0;
            break;
        case kStanding:
            standing(sim);
            break;
        case kWalkLeft:
        case kWalkRight:
            return walking(sim);
        case kStopLeft:
        case kStopRight:
            stopping(s);
            break;
        case kJumpUp:
            if (fall(sim) != kFalling) s.pstate = kSettle;
            break;
        case kJumpLeft:
        case kJumpRight:
            jumping(sim);
            break;
        case kHurt:
            hurt(sim);
            break;
        case kSwingLeft:
            swing(s, 1);
            break;
        case kSwingRight:
            swing(s, -1);
            break;
        case kDying:
            dying(s);
            break;
        default:
            runRideState(sim);
            break;
    }
    return false;
}

}  // namespace

void runPlayerStates(Simulation& sim) {
    while (runOnce(sim)) {
    }
}

}  // namespace sim

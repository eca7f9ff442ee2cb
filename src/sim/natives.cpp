/*
 * Carries out the machine-code routines the scripts call by number. runNative maps each number
 * from 0 to 22 to a change in GameState and returns the script's result. Any other number raises
 * NotModelled, as do the helpers when a record or code label they need is absent. The helpers
 * cover the thrown object's gravity, the free-ball pool, the object spot test and jumps of the
 * shared and flash threads to labelled code.
 */
#include <string>

#include "sim/collision.h"
#include "sim/energy.h"
#include "sim/interpreter.h"
#include "sim/lifts.h"
#include "sim/player.h"
#include "sim/simulation.h"
#include "world/world.h"

namespace sim {

namespace {

// Fixed in the DOS game's machine code: the records and places its natives touch.
constexpr std::size_t kSharedContext = 26;
// The size check in flashToRoom61 tests only this larger index, which also covers kFlashEntityB.
constexpr std::size_t kFlashEntityA = 85;
constexpr std::size_t kFlashEntityB = 81;
// Both the start y of a throw and the line whose crossing ends throwFall.
constexpr std::int16_t kThrowFloor = 147;
constexpr std::uint8_t kSpotId = 42;

// Raises NotModelled when there are fewer than three lift records.
LiftRecord& room29Lift(GameState& s) {
    if (s.lifts.size() <= kRoom29LiftRecord) throw NotModelled("no room-29 lift");
    return s.lifts[kRoom29LiftRecord];
}

// Both probes under the feet stand on the balloon-ride tile.
std::uint8_t onRideTile(const Simulation& sim) {
    // Returns 0 while pstate is kHurt or any later state.
    if (sim.state().pstate >= kHurt) return 0;
    const int ride = sim.world().rules.rideTile;
    for (int dx : {4, 35}) {
        const Collision c = collisionAt(sim, dx, 24);
        if (c.attribute != kAttributeSolid || c.tile != ride) return 0;
    }
    return 1;
}

// Starting from native 3's vy of -18, the first call makes vy -17 and adds -17 >> 2 = -5, giving y
// 142. It returns 1 once y falls back below 147.
std::uint8_t throwFall(GameState& s) {
    if (s.throw_.vy != 16) ++s.throw_.vy;
    s.throw_.y = static_cast<std::int16_t>(s.throw_.y + (s.throw_.vy >> 2));
    return s.throw_.y > kThrowFloor ? 1 : 0;
}

// Takes the first pool2 record with state 0; returns 0 when every ball is in use.
std::uint8_t spawnBall(GameState& s) {
    for (ActorRecord& ball : s.pool2) {
        if (ball.state != 0) continue;
        ball.x = 128;
        ball.y = 64;
        ball.frame = 20;
        ball.state = 1;
        ball.anim = 0;
        ball.range_a = 20;  // a ball's vertical speed
        return 1;
    }
    return 0;
}

// Returns 2 as soon as the kSpotId object is found there, 1 for any other object in the spot, and
// 0 when the spot is empty.
std::uint8_t objectsAtSpot(const GameState& s) {
    std::uint8_t found = 0;
    for (const ObjectRecord& o : s.objects) {
        if (o.room != s.room || o.x8 < 4 || o.x8 > 8 || o.y != 88) continue;
        if (o.id == kSpotId) return 2;
        found = 1;
    }
    return found;
}

// Raises NotModelled if the label is absent or the shared context record does not exist; otherwise
// it moves the shared thread's position and clears that record's wait.
void sharedThreadNext(Simulation& sim) {
    GameState& s = sim.state();
    const std::int32_t next = codePosition(sim.blocks(), kSharedThreadNextLabel);
    if (next < 0 || s.entities.size() <= kSharedContext) {
        throw NotModelled("native shared_thread_next");
    }
    s.shared_ip = next;
    s.entities[kSharedContext].wait = 0;
}

// Switches between two rooms: from 61 to 62 at (28, 40), and from any other room to 61 at (36,
// 80).
void flashToRoom61(Simulation& sim) {
    GameState& s = sim.state();
    const std::int32_t target = codePosition(sim.blocks(), kFlashEntitiesLabel);
    if (target < 0 || s.entities.size() <= kFlashEntityA) {
        throw NotModelled("native flash_to_room_61");
    }
    s.entities[kFlashEntityA].ip = target;
    s.entities[kFlashEntityB].ip = target;
    s.palette_current.fill(63);
    if (s.room == 61) {
        s.room = 62;
        s.x = 28;
        s.y = 40;
    } else {
        s.room = 61;
        s.x = 36;
        s.y = 80;
    }
}

}  // namespace

std::uint8_t runNative(Simulation& sim, std::uint8_t native) {
    GameState& s = sim.state();
    switch (native) {
        case 0:  // redraw
            sim.fullRedraw();
            return 0;
        case 1:  // take_energy
            return takeEnergy(sim);
        case 2:  // take_energy_even_steps
            return takeEnergyEvenSteps(sim);
        case 3:  // throw_start
            // The throw starts at the floor line, rising with vy -18, for throwFall to move.
            s.throw_ = {120, kThrowFloor, -18};
            return 0;
        case 4:  // throw_fall
            return throwFall(s);
        case 5:  // on_tile_38C
            return onRideTile(sim);
        case 6:  // ride_right
            s.pstate = kBoardRight;
            s.pcount = 0;
            s.y = static_cast<std::int16_t>(s.y - 8);
            return 0;
        case 7:  // ride_left
            s.pstate = kBoardLeft;
            s.pcount = 0;
            s.y = static_cast<std::int16_t>(s.y - 8);
            return 0;
        case 8:  // jump_left
            s.vy = kJumpSpeed;
            s.pstate = kJumpLeft;
            return 0;
        case 9:  // jump_right
            s.vy = kJumpSpeed;
            s.pstate = kJumpRight;
            return 0;
        case 10:  // state_minus_9
            // Wraps around as a uint8_t when pstate is below 9.
            return static_cast<std::uint8_t>(s.pstate - 9);
        case 11:  // hurt
            s.pstate = kHurt;
            s.pcount = 20;
            return 0;
        case 12:  // spawn_ball
            return spawnBall(s);
        case 13:  // lift29_type2
            room29Lift(s).type = 2;
            s.redraw_lift = 2;
            return 2;
        case 14: {  // lift29_down
            LiftRecord& lift = room29Lift(s);
            // Stop offset 32 reads table bytes 34 and 33; the result equals the dir just set.
            lift.stop = 32;
            lift.dir = 1;
            return 1;
        }
        case 15: {  // lift29_up
            LiftRecord& lift = room29Lift(s);
            lift.stop = 30;
            lift.dir = 0;
            return 0;
        }
        case 16:  // set_x_243
            s.x = 243;
            return 0;
        case 17:  // objects_at_spot
            return objectsAtSpot(s);
        case 18:  // shared_thread_next
            sharedThreadNext(sim);
            return 0;
        case 19:  // no_lives
            s.lives = 0;
            return 0;
        case 20:  // flash
            s.palette_current.fill(63);
            return 0;
        case 21:  // flash_to_room_61
            flashToRoom61(sim);
            return 0;
        case 22:  // no_energy
            s.on_ground = 0;
            s.energy = 0;
            return 0;
        default:
            // An unknown native number is not modelled and raises NotModelled.
            throw NotModelled("native " + std::to_string(native));
    }
}

}  // namespace sim

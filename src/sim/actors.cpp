/*
 * Steps the room actors of the simulation: updateRoomActors walks the current room's run of actor
 * records, dispatching each by state to balls, patrols or the follower, then moves the walker held
 * in s.mover. Animation frames and hit boxes come from the actor-type table, read through
 * actorTypeByte at offsets from the actor's type, so an offset outside the table reads 0. State 5
 * skips the hit test, and a patrol turning at its left end runs updateActor again within the same
 * step.
 */
#include "sim/actors.h"

#include <algorithm>
#include <string>

#include "sim/collision.h"
#include "sim/energy.h"
#include "sim/records.h"
#include "sim/simulation.h"

namespace sim {

namespace {

// Offsets within an actor type.
constexpr int kTypeDivisor = 4;
constexpr int kTypeFrameCount = 5;
// Type layout from the type offset: bytes 0-3 the hit box, 4 the frame divisor, 5 the frame count
// n, then n left-facing frames followed by n right-facing ones.
constexpr int kTypeFrames = 6;

// The frame each actor state starts from.
constexpr std::uint8_t kStateFrames[6] = {0, 20, 20, 0, 0, 0};

bool movingRight(const ActorRecord& a) {
    return a.dir == 1;
}

// A follower turns at walls; the attribute of the current room at a pixel, read from the table.
bool followerWall(const Simulation& sim, int px, int py) {
    // Both coordinates become unsigned 16-bit, so a negative x wraps to a far column; y is taken
    // from the play area 40 pixels down. The quadrant picks the 8 x 8 corner of the 16 x 16 tile:
    // x 12, y 48 gives q 8, tile row 0, column 0, quadrant 1 + 2 = 3.
    const auto x = static_cast<std::uint16_t>(px);
    const auto q = static_cast<std::uint16_t>(py - 40);
    const int quadrant = (x / 8) % 2 + 2 * ((q / 8) % 2);
    return tableAttribute(sim, sim.state().room, q / 16, x / 16, quadrant) == kAttributeSolid;
}

}  // namespace

std::uint8_t actorTypeByte(const Simulation& sim, int offset) {
    const auto& table = sim.actorTypes();
    return offset >= 0 && offset < std::ssize(table) ? table[static_cast<std::size_t>(offset)] : 0;
}

void updateRoomActors(Simulation& sim) {
    GameState& s = sim.state();
    // The World lists each room's actors together: the first actor of another room ends the run.
    for (std::int64_t i = std::max<std::int32_t>(s.first_actor, 0);
         i < static_cast<std::int64_t>(s.actors.size()); ++i) {
        ActorRecord& actor = s.actors[static_cast<std::size_t>(i)];
        if (actor.room != s.room) break;
        updateActor(sim, actor);
    }
    updateWalker(sim);
}

void updateActor(Simulation& sim, ActorRecord& actor) {
    // States above 5 throw NotModelled before kStateFrames, which has six entries, is indexed.
    if (actor.state > 5) {
        throw Simulation::NotModelled("actor state " + std::to_string(actor.state));
    }
    // The frame is reset from the state every step before the handler works from it; balls add
    // their spin phase to frame 20.
    actor.frame = kStateFrames[actor.state];
    switch (actor.state) {
        case 1:
        case 2:
            updateBall(sim, actor);
            break;
        case 3:
        case 4:
            patrol(sim, actor);
            break;
        case 5:
            updateFollower(sim, actor);
            break;
        default:
            break;
    }
}

void animateActor(const Simulation& sim, ActorRecord& actor) {
    const int t = actor.type;
    ++actor.anim;
    const int divisor = actorTypeByte(sim, t + kTypeDivisor);
    const int n = actorTypeByte(sim, t + kTypeFrameCount);
    // With divisor 4 and n 3, anim 1..11 gives d 0..2 and anim 12 wraps back to 0; a divisor of 0
    // holds the first frame.
    int d = divisor != 0 ? actor.anim / divisor : 0;
    if (d == n) {
        actor.anim = 0;
        d = 0;
    }
    actor.frame = actorTypeByte(sim, t + kTypeFrames + d + (movingRight(actor) ? n : 0));
}

void actorHitTest(Simulation& sim, const ActorRecord& actor) {
    if (actor.state == 5) return;
    const GameState& s = sim.state();
    const int t = actor.type;
    // a and b place the player relative to the box corner given by type bytes 0 and 1; a hit needs
    // a in (-18, byte 2) and b in (-19, byte 3).
    const int a = s.x - actor.x - static_cast<int>(actorTypeByte(sim, t)) + 11;
    const int b = s.y - actor.y - static_cast<int>(actorTypeByte(sim, t + 1)) + 4;
    if (a > -18 && a < actorTypeByte(sim, t + 2) && b > -19 && b < actorTypeByte(sim, t + 3)) {
        takeEnergyEvenSteps(sim);
    }
}

void patrol(Simulation& sim, ActorRecord& actor) {
    actorHitTest(sim, actor);
    const bool follower = actor.state == 5;
    if (movingRight(actor)) {
        // A follower tests the wall 24 pixels right of its x before stepping; other patrollers
        // turn only at range_b.
        if (follower && followerWall(sim, actor.x + 24, actor.y)) {
            actor.dir = 0;
        } else {
            ++actor.x;
            if (actor.x >= actor.range_b) actor.dir = 0;
        }
        animateActor(sim, actor);
        return;
    }
    bool turn = false;
    if (follower && followerWall(sim, actor.x - 1, actor.y)) {
        turn = true;
    } else {
        --actor.x;
        turn = actor.x <= actor.range_a;
    }
    if (!turn) {
        animateActor(sim, actor);
        return;
    }
    // Turning right at the left end moves at once: the DOS game ran the update again, so the
    // patrol is one step shorter at range_a than at range_b.
    actor.dir = 1;
    animateActor(sim, actor);
    updateActor(sim, actor);
}

bool moveTowards(const Simulation& sim, ActorRecord& actor, int tx, int ty) {
    // there is taken before moving, so it reports the position at the start of this step; only a
    // move in x sets dir.
    const bool there = actor.x == tx && actor.y == ty;
    if (actor.x > tx) {
        --actor.x;
        actor.dir = 0;
    } else if (actor.x < tx) {
        ++actor.x;
        actor.dir = 1;
    }
    if (actor.y > ty) {
        --actor.y;
    } else if (actor.y < ty) {
        ++actor.y;
    }
    animateActor(sim, actor);
    return there;
}

void updateWalker(Simulation& sim) {
    GameState& s = sim.state();
    Mover& m = s.mover;
    // A frame with bit 7 set stops the walker; 0xFF is set once it passes x 288.
    if (m.frame & 0x80) return;
    ++m.x;
    // count is read before its increment, so the frame toggles every sixth step: counts 0 to 5,
    // then back to 0.
    const std::uint8_t count = m.count++;
    if (count == 5) {
        m.frame ^= 1;
        m.count = 0;
    }
    // Flags 16 and 17 are set once x passes 256 and 288, and are set again on each later step
    // until the walker stops.
    if (m.x > 256) s.flags[16] = 1;
    if (m.x > 288) {
        s.flags[17] = 1;
        m.frame = 0xFF;  // gone
    }
}

}  // namespace sim

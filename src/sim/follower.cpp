/*
 * Drives the follower actor each tick. In the final room it walks to a fixed spot and sets the
 * reached flag on arrival. Elsewhere it chases the followed object when that object is in the
 * current room at a place not yet reached, and otherwise patrols. After moving, fixed room
 * transfers and edge clamps run on the actor. s.follower keeps the object position last reached.
 */
#include "sim/actors.h"
#include "sim/objects.h"
#include "sim/records.h"
#include "sim/simulation.h"
#include "world/world.h"

// The character that walks after one object. Its moves between rooms are fixed in the DOS game's
// logic; the world document only names the object.

namespace sim {

namespace {

constexpr std::uint8_t kFinalRoom = 66;
constexpr int kFinalX = 152;
constexpr int kFinalY = 136;
constexpr std::uint8_t kReachedFlag = 19;

void moveTo(ActorRecord& actor, std::uint8_t room, int x, int y, int rangeA, int rangeB) {
    actor.room = room;
    actor.x = static_cast<std::int16_t>(x);
    actor.y = static_cast<std::int16_t>(y);
    actor.range_a = static_cast<std::int16_t>(rangeA);
    actor.range_b = static_cast<std::int16_t>(rangeB);
}

// Cases are checked in order and the first matching room returns, so room 49 at x 92 is never
// clamped even when y is out of range.
void transfers(ActorRecord& a) {
    if (a.room == 49 && a.x == 92) {
        if (a.y - 72 >= 0 && a.y - 72 <= 24) moveTo(a, 66, 84, 160, 52, 116);
        return;
    }
    if (a.room == 67 && a.x - 176 >= 0 && a.x - 176 <= 8 && a.y >= 136) {
        moveTo(a, 50, 224, 76, 192, 256);
        return;
    }
    if (a.room == 50 && a.x < 0) {
        moveTo(a, 49, 288, a.y, 256, 320);
        return;
    }
    if (a.room == 49 || a.room == 67) {
        if (a.x < 0) {
            a.x = 0;
            a.dir = 1;
        } else if (a.x > 288) {
            a.x = 288;
            a.dir = 0;
        }
    } else if (a.room == 50 && a.x > 288) {
        a.x = 288;
        a.dir = 0;
    }
}

}  // namespace

void updateFollower(Simulation& sim, ActorRecord& actor) {
    GameState& s = sim.state();
    const ObjectRecord& target = objectAt(s, sim.world().rules.followerObject);
    if (actor.room == kFinalRoom) {
        actor.anim = 0;
        if (moveTowards(sim, actor, kFinalX, kFinalY)) {
            actor.dir = 0;
            s.flags[kReachedFlag] = 1;
        }
        return;
    }
    if (target.room == s.room && (target.x8 != s.follower.x8 || target.y != s.follower.y)) {
        // Example: an object at x8 20 gives t 152 and a range of 120 to 184; the target is 8
        // pixels left of and above the object.
        const int t = 8 * target.x8 - 8;
        actor.range_a = static_cast<std::int16_t>(t - 32);
        actor.range_b = static_cast<std::int16_t>(t + 32);
        // The position is recorded only on arrival, so moving the object again restarts the chase.
        if (moveTowards(sim, actor, t, target.y - 8)) s.follower = {target.x8, target.y};
    } else {
        patrol(sim, actor);
    }
    transfers(actor);
}

}  // namespace sim

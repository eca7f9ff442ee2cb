#include <algorithm>
#include <string>

#include "sim/actors.h"
#include "sim/lifts.h"
#include "sim/player.h"
#include "sim/simulation.h"
#include "world/world.h"

namespace sim {

void Simulation::roomEntry() {
    GameState& s = state_;
    const world::World& w = *world_;
    s.checkpoint.armed = 1;
    if (s.room & 0x80) {
        const int d = s.room & 0x7F;
        if (d >= std::ssize(w.doors)) throw NotModelled("door " + std::to_string(d));
        const world::Door& door = w.doors[static_cast<std::size_t>(d)];
        s.room = static_cast<std::uint8_t>(door.room & 0xFF);
        if (door.rawX >= 0) s.x = static_cast<std::int16_t>(door.rawX);
        if (door.rawY >= 0) s.y = static_cast<std::int16_t>(door.rawY);
        const auto& tuneRooms = w.rules.doorTuneRooms;
        if (std::find(tuneRooms.begin(), tuneRooms.end(), door.room) != tuneRooms.end()) s.tune = 7;
    }
    if (s.room >= roomCount_) throw NotModelled("room " + std::to_string(s.room));
    // A direction held while walking through a side exit must be released before it counts
    // again. Entries through a side exit happen with on_ground cleared and disarm nothing; this
    // catches teleports and scheduled entries that land at the edge.
    if (s.on_ground) {
        if (s.x == 0) {
            s.input[1] &= static_cast<std::uint8_t>(~kInputLeft);
            if (s.pstate == kWalkLeft) s.pstate = kSettle;
        } else if (s.x == 280) {
            s.input[1] &= static_cast<std::uint8_t>(~kInputRight);
            if (s.pstate == kWalkRight) s.pstate = kSettle;
        }
    }
    s.entity_room = s.room;
    const auto firstActor = std::find_if(s.actors.begin(), s.actors.end(),
                                         [&](const ActorRecord& a) { return a.room == s.room; });
    s.first_actor = static_cast<std::int32_t>(firstActor - s.actors.begin());
    selectCurrentLift(*this);
    updateRoomActors(*this);
    fullRedraw();
    s.palette_target = palette_;
}

}  // namespace sim

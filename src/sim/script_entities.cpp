#include <algorithm>
#include <span>

#include "sim/actors.h"
#include "sim/interpreter.h"
#include "sim/simulation.h"
#include "world/world.h"

namespace sim {

namespace {

// The record of entity 26 is the shared thread's context: its wait, loop and variable.
constexpr std::size_t kSharedContext = 26;

// One entity's thread turn: a waiting thread only counts down.
void runEntityThread(Simulation& sim, EntityState& record) {
    if (record.wait > 0) {
        --record.wait;
        return;
    }
    record.ip = runThread(sim, record, record.ip);
}

void runSharedThread(Simulation& sim) {
    GameState& s = sim.state();
    if (s.entities.size() <= kSharedContext) {
        throw NotModelled("the shared thread's context entity");
    }
    EntityState& context = s.entities[kSharedContext];
    if (s.shared_ip >= 0 && s.message_open == 0) {
        if (context.wait > 0) {
            --context.wait;
        } else {
            s.shared_ip = runThread(sim, context, s.shared_ip);
        }
    }
    context.ip = -1;  // the context never runs as an entity thread of its own
    updateBalls(sim);
}

// The entities of the room whose threads run: none until the room entry has caught up with a
// change of room.
std::size_t roomEntityCount(const Simulation& sim) {
    const GameState& s = sim.state();
    if (s.room != s.entity_room) return 0;
    return std::min(s.entities.size(), sim.blocks().entities.size());
}

// Calls visit(k) for every entity k below `count` of the entity room, in World order. The room is
// read again after every visit, as a pass over all the world's entities would: should a script
// change it, the pass goes on with the entities of the new room that come after k.
template <class Visit>
void forEachRoomEntity(const Simulation& sim, const RoomEntities& index, std::size_t count,
                       Visit visit) {
    const GameState& s = sim.state();
    std::int32_t room = s.entity_room;
    std::span<const std::uint32_t> list = index.of(room);
    std::size_t i = 0;
    while (i < list.size() && list[i] < count) {
        const std::uint32_t k = list[i];
        visit(k);
        if (s.entity_room == room) {
            ++i;
            continue;
        }
        room = s.entity_room;
        list = index.of(room);
        i = static_cast<std::size_t>(std::upper_bound(list.begin(), list.end(), k) - list.begin());
    }
}

}  // namespace

void runEntities(Simulation& sim) {
    beginScriptPass(sim);
    GameState& s = sim.state();
    const auto& sharedRooms = sim.world().rules.sharedThreadRooms;
    if (std::find(sharedRooms.begin(), sharedRooms.end(), s.room) != sharedRooms.end()) {
        runSharedThread(sim);
    }
    const auto& linked = sim.blocks().entities;
    forEachRoomEntity(sim, sim.roomEntities(), roomEntityCount(sim), [&](std::uint32_t k) {
        EntityState& record = s.entities[k];
        if (record.ip >= 0 && s.message_open == 0) runEntityThread(sim, record);
        if (record.gfx >= 0) drawGraphicList(sim, record.gfx, linked[k].x8, linked[k].y8);
    });
}

void runTouchBoxes(Simulation& sim) {
    GameState& s = sim.state();
    if (s.energy == 0) return;
    beginScriptPass(sim);
    const auto& linked = sim.blocks().entities;
    const auto& boxes = sim.blocks().touchBoxes;
    forEachRoomEntity(sim, sim.roomTouchEntities(), roomEntityCount(sim), [&](std::uint32_t k) {
        const ScriptEntity& entity = linked[k];
        const TouchBox& box = boxes[static_cast<std::size_t>(entity.touch)];
        // The player box (32 x 24 from x, y) reaches into the entity's box of w x h cells.
        const std::int64_t a = std::int64_t{s.x} - 8 * entity.x8 - box.dx + 11;
        const std::int64_t b = std::int64_t{s.y} - 8 * entity.y8 - box.dy + 4;
        if (a > -18 && a < 8 * std::int64_t{box.w} && b > -19 && b < 8 * std::int64_t{box.h}) {
            runThread(sim, s.entities[k], box.code);  // a touch script starts afresh every time
        }
    });
}

}  // namespace sim

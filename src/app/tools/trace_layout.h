#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "app/tools/trace_segment.h"
#include "sim/game_state.h"

namespace app {

// Where the GameState's fields lie in the DOS game's data segment: the one list that the
// comparison, the import and the export of snapshots all read.

// A byte or word variable and the field that mirrors it; the field's type gives the width and
// signedness. A flag is compared and read as set or clear and written as it is.
template <typename T>
struct Slot {
    static_assert(sizeof(T) == 1 || sizeof(T) == 2, "the segment holds bytes and words");
    std::size_t address;
    T& field;
    bool flag = false;
};
template <typename T>
Slot<T> at(std::size_t address, T& field) {
    return {address, field};
}
template <typename T>
Slot<T> flagAt(std::size_t address, T& field) {
    return {address, field, true};
}

// A variable that holds the DOS address of something the state keeps as an index; each reader
// converts it in its own way.
enum class Pointer { batted, sharedIp, firstActor, currentLift };

// One of the record tables, as the records' byte views lay it out.
template <typename List>
struct Records {
    std::size_t address;
    List& records;
};
template <typename List>
Records<List> recordsAt(std::size_t address, List& records) {
    return {address, records};
}

// What the state keeps in another shape than the segment: the inventory (object record
// addresses), the script entities, the flags (only the first kComparedFlags compared) and the two
// palettes.
enum class Part { inventory, entities, flags, palettes };

// Every variable in the order the comparison lists them: visit(name, slots...) for a plain
// variable of one or more slots, visit(name, pointer), visit(name, records) and visit(name, part).
// State is sim::GameState or const sim::GameState.
template <typename State, typename Visit>
void forEachVariable(State& s, Visit&& visit) {
    visit("room", at(ds::kRoom, s.room));
    visit("x", at(ds::kX, s.x));
    visit("y", at(ds::kY, s.y));
    visit("vy", at(ds::kVy, s.vy));
    visit("pstate", at(ds::kPstate, s.pstate));
    visit("pframe", at(ds::kPframe, s.pframe));
    visit("pcount", at(ds::kPcount, s.pcount));
    visit("on_ground", at(ds::kOnGround, s.on_ground));
    visit("idle_anim", at(ds::kIdleAnim, s.idle_anim));
    visit("frame_counter", at(ds::kFrameCounter, s.frame_counter));
    visit("energy", at(ds::kEnergy, s.energy));
    visit("lives", at(ds::kLives, s.lives));
    visit("score", at(ds::kScore, s.score));
    visit("dying", at(ds::kDying, s.dying[0]), at(ds::kDying + 1, s.dying[1]));
    visit("checkpoint", at(ds::kCheckpoint, s.checkpoint.x),
          at(ds::kCheckpoint + 2, s.checkpoint.y), at(ds::kCheckpoint + 4, s.checkpoint.room),
          flagAt(ds::kCheckpoint + 5, s.checkpoint.armed));
    visit("rng", at(ds::kRng, s.rng[0]), at(ds::kRng + 1, s.rng[1]), at(ds::kRng + 2, s.rng[2]));
    visit("input", at(ds::kInput, s.input[0]), at(ds::kInput + 1, s.input[1]));
    visit("tune", at(ds::kTune, s.tune));
    visit("carried", at(ds::kCarried, s.carried.x), at(ds::kCarried + 2, s.carried.y),
          at(ds::kCarried + 4, s.carried.frame));
    visit("throw", at(ds::kThrow, s.throw_.x), at(ds::kThrow + 2, s.throw_.y),
          at(ds::kThrow + 4, s.throw_.vy));
    visit("message_open", flagAt(ds::kMessageOpen, s.message_open));
    visit("mover", at(ds::kMover, s.mover.frame), at(ds::kMover + 1, s.mover.count),
          at(ds::kMover + 2, s.mover.x), at(ds::kMover + 4, s.mover.y));
    visit("follower", at(ds::kFollower, s.follower.x8), at(ds::kFollower + 1, s.follower.y));
    visit("batted", Pointer::batted);
    visit("chandelier_speed", at(ds::kChandelierSpeed, s.chandelier_speed));
    visit("redraw counters (lift, score)", at(ds::kRedrawLift, s.redraw_lift),
          at(ds::kRedrawScore, s.redraw_score));
    visit("shared_ip", Pointer::sharedIp);
    visit("first_actor", Pointer::firstActor);
    visit("current_lift", Pointer::currentLift);
    visit("actors (14 bytes each)", recordsAt(ds::kActors, s.actors));
    visit("pool2 (14 bytes each)", recordsAt(ds::kPool2, s.pool2));
    visit("lifts (13 bytes each)", recordsAt(ds::kLifts, s.lifts));
    visit("flags", Part::flags);
    visit("objects (6 bytes each)", recordsAt(ds::kObjects, s.objects));
    visit("inventory", Part::inventory);
    visit("entities (ip gfx wait var)", Part::entities);
    visit("palette (target, current)", Part::palettes);
}

// The segment's value of a slot as the state holds it.
template <typename T>
std::remove_const_t<T> slotValue(const Slot<T>& slot, std::uint16_t raw) {
    if (slot.flag) return static_cast<std::remove_const_t<T>>(raw != 0);
    return static_cast<std::remove_const_t<T>>(raw);
}

// The pool2 record a batted word points at; -1 for any other address.
inline std::int32_t battedIndex(std::uint16_t address) {
    if (address < ds::kPool2 || address >= ds::kPool2End) return -1;
    if ((address - ds::kPool2) % ds::kActorSize != 0) return -1;
    return static_cast<std::int32_t>((address - ds::kPool2) / ds::kActorSize);
}

// The lift of `count` a current-lift word points into; -1 for none.
inline std::int32_t liftIndex(std::uint16_t address, std::size_t count) {
    if (address < ds::kLifts) return -1;
    const std::size_t index = (address - ds::kLifts) / ds::kLiftSize;
    return index < count ? static_cast<std::int32_t>(index) : -1;
}

// The object record address of an inventory slot's object, or kEmptySlot.
inline std::uint16_t inventoryAddress(std::int32_t index) {
    return index < 0 ? ds::kEmptySlot
                     : static_cast<std::uint16_t>(ds::kObjects + ds::kObjectSize * index);
}

}  // namespace app

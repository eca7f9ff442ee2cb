/*
 * Fills the world's actor, actor-type, lift and lift-stop tables, and the actor-type tail bytes,
 * from the document. Array tables are resized to the JSON array's length, and entries are loaded
 * in order until the first refused record, which is named as "actor", "actor type" or "lift" plus
 * its index. Earlier entries stay filled and later ones keep their default values. Record loaders
 * read fields through readInt, so absent fields keep the struct defaults, and the fields are
 * checked in a fixed order so the first bad one is the one reported. Lift stops and tail bytes are
 * appended rather than resized.
 */
#include "world/world_sections.h"

namespace world {

namespace {

// The && chain stops at the first refused field. The JSON key "b6" lands in `anim`.
bool loadActor(const Place& place, const Json& record, Actor& actor) {
    return isRecord(place, record) && readInt(place, record, "room", actor.room) &&
           readInt(place, record, "x", actor.x) && readInt(place, record, "y", actor.y) &&
           readInt(place, record, "state", actor.state) &&
           readInt(place, record, "frame", actor.frame) &&
           readInt(place, record, "b6", actor.anim) &&
           readInt(place, record, "range_a", actor.rangeA) &&
           readInt(place, record, "range_b", actor.rangeB) &&
           readInt(place, record, "graphic", actor.graphic) &&
           readInt(place, record, "dir", actor.dir);
}

bool loadActorType(const Place& place, const Json& record, ActorType& type) {
    // "box" is required but may hold any number of values.
    std::vector<int> box;
    // The offset places the type in a byte table addressed with 16-bit offsets; a negative or
    // huge one would make that table impossible to build.
    if (!isRecord(place, record) || !readInt(place, record, "offset", 0, 0xFFFF, type.offset) ||
        !requireIntList(place, record, "box", box) ||
        !readInt(place, record, "anim_divisor", type.animDivisor) ||
        !readInt(place, record, "frames_per_dir", type.framesPerDir) ||
        !requireIntList(place, record, "frames_left", type.framesLeft) ||
        !requireIntList(place, record, "frames_right", type.framesRight)) {
        return false;
    }
    // At most four values are copied. A shorter list leaves the remaining box sides as they were,
    // and values past the fourth are dropped.
    for (std::size_t i = 0; i < box.size() && i < type.box.size(); ++i) type.box[i] = box[i];
    return true;
}

bool loadLift(const Place& place, const Json& record, Lift& lift) {
    if (!isRecord(place, record) || !readInt(place, record, "room", lift.room) ||
        !readInt(place, record, "x", lift.x) || !readInt(place, record, "y", lift.y) ||
        !readInt(place, record, "type", lift.type) || !readInt(place, record, "b6", lift.dir) ||
        !readInt(place, record, "w_words", lift.wWords) || !readInt(place, record, "h", lift.h) ||
        !readInt(place, record, "state", lift.state)) {
        return false;
    }
    // "raw10" is required, but only a three-element list is decoded; any other length leaves
    // `width` and `top` unchanged.
    std::vector<int> raw10;
    if (!requireIntList(place, record, "raw10", raw10)) return false;
    if (raw10.size() == 3) {
        const unsigned low = static_cast<unsigned>(raw10[0]);
        const unsigned high = static_cast<unsigned>(raw10[1]);
        // The first two values form a little-endian word. For example, [32, 1, 250] gives width 1
        // * 256 + 32 = 288, and `top` becomes the signed byte -6.
        lift.width = static_cast<std::uint16_t>(high * 256 + low);
        lift.top = static_cast<std::int8_t>(raw10[2]);
    }
    // "start_stop" defaults to the lift's state when absent, so `state` must already have been
    // read.
    lift.startStop = lift.state;
    return readInt(place, record, "start_stop", lift.startStop);
}

// Accepts upper- and lower-case digits; anything else gives -1.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool loadActors(const std::string& file, const Json& doc, World& world) {
    const Json* actors = requireArray(Place{file, {}}, doc, "actors");
    if (actors == nullptr) return false;
    world.actors.resize(actors->size());
    for (std::size_t i = 0; i < actors->size(); ++i) {
        const Place place{file, "actor " + std::to_string(i)};
        if (!loadActor(place, (*actors)[i], world.actors[i])) return false;
    }
    return true;
}

bool loadActorTypes(const std::string& file, const Json& doc, World& world) {
    bool ok = true;
    const Json* types = optionalArray(Place{file, {}}, doc, "actor_types", ok);
    // An absent "actor_types" returns true with the table untouched; a wrong type returns false.
    if (types == nullptr) return ok;
    world.actorTypes.resize(types->size());
    for (std::size_t i = 0; i < types->size(); ++i) {
        const Place place{file, "actor type " + std::to_string(i)};
        if (!loadActorType(place, (*types)[i], world.actorTypes[i])) return false;
    }
    return true;
}

bool loadActorTypesTail(const std::string& file, const Json& doc, World& world) {
    const Place place{file, {}};
    std::string hex;
    // An absent key leaves `hex` empty, so no bytes are added.
    if (!readString(place, doc, "actor_types_tail", hex)) return false;
    // Two characters per byte; a trailing single character is ignored.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        const int high = hexDigit(hex[i]);
        const int low = hexDigit(hex[i + 1]);
        if (high < 0 || low < 0) {
            return refuse(place, "\"actor_types_tail\" is not hexadecimal digit pairs");
        }
        // Bytes are appended after any already in `actorTypesTail`; for example, "a3" adds 10 * 16
        // + 3 = 163. A bad pair part way through keeps the bytes appended before it.
        world.actorTypesTail.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return true;
}

bool loadLifts(const std::string& file, const Json& doc, World& world) {
    const Json* lifts = requireArray(Place{file, {}}, doc, "lifts");
    if (lifts == nullptr) return false;
    world.lifts.resize(lifts->size());
    for (std::size_t i = 0; i < lifts->size(); ++i) {
        const Place place{file, "lift " + std::to_string(i)};
        if (!loadLift(place, (*lifts)[i], world.lifts[i])) return false;
    }
    return true;
}

bool loadLiftStops(const std::string& file, const Json& doc, World& world) {
    bool ok = true;
    const Json* stops = optionalArray(Place{file, {}}, doc, "lift_stops", ok);
    if (stops == nullptr) return ok;
    for (std::size_t i = 0; i < stops->size(); ++i) {
        const Json& entry = (*stops)[i];
        // A null entry becomes a default LiftStop, the separator between lifts.
        if (entry.is_null()) {
            world.liftStops.emplace_back();
            continue;
        }
        LiftStop stop;
        // A real stop must be exactly two integers, y first and then room.
        if (!entry.is_array() || entry.size() != 2 || !asInt(entry[0], stop.y) ||
            !asInt(entry[1], stop.room)) {
            return refuse(Place{file, "lift stop " + std::to_string(i)},
                          "neither null nor [y, room] (integers)");
        }
        world.liftStops.emplace_back(stop);
    }
    return true;
}

}  // namespace world

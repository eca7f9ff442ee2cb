/*
 * Reads the optional "rules" object into `world.rules`: first a few top-level members, then named
 * sub-objects, each read by its own function from kFieldRules. Every member and field is optional,
 * so absent ones keep the values already in Rules, while wrong types or out-of-range flags stop
 * the load. The table is walked in its fixed order, and each sub-object's messages name it as rule
 * plus its key.
 */
#include "world/world_sections.h"

namespace world {

namespace {

// A flag number indexes the 256 script flags.
bool readFlag(const Place& place, const Json& rule, std::uint8_t& flag) {
    // Starting from the current flag lets an absent key leave it unchanged. The 0 to 255 range
    // makes the byte cast exact, so 300 is refused rather than wrapped to 44.
    int value = flag;
    if (!readInt(place, rule, "flag", 0, 255, value)) return false;
    flag = static_cast<std::uint8_t>(value);
    return true;
}

bool readNewGame(const Place& place, const Json& rule, Rules& rules) {
    Rules::NewGame& game = rules.newGame;
    // Fields are read in order, and the first refusal stops the rest, leaving any earlier fields
    // already written.
    return readInt(place, rule, "room", game.room) && readInt(place, rule, "x", game.x) &&
           readInt(place, rule, "y", game.y) && readInt(place, rule, "lives", game.lives);
}

bool readFirePuzzle(const Place& place, const Json& rule, Rules& rules) {
    Rules::FirePuzzle& fire = rules.firePuzzle;
    return readInt(place, rule, "carried", fire.carried) &&
           readInt(place, rule, "placed", fire.placed) && readInt(place, rule, "room", fire.room) &&
           readInt(place, rule, "min_x8", fire.minX8) && readInt(place, rule, "min_y", fire.minY) &&
           readInt(place, rule, "reveals", fire.reveals) && readFlag(place, rule, fire.flag);
}

// Rules that are an object of fields.
struct FieldRule {
    const char* key;
    // Each reader writes into the shared Rules. Lambdas without captures convert to this function
    // pointer.
    bool (*read)(const Place&, const Json&, Rules&);
};

const FieldRule kFieldRules[] = {
    {"new_game", readNewGame},
    {"fire_puzzle", readFirePuzzle},
    {"object_2C",
     [](const Place& p, const Json& r, Rules& rules) { return readFlag(p, r, rules.storyFlag); }},
    {"object_1E", [](const Place& p, const Json& r,
                     Rules& rules) { return readFlag(p, r, rules.loneObjectFlag); }},
    {"pickup_from_lift29",
     [](const Place& p, const Json& r, Rules& rules) {
         // Once the sub-object is present, its "objects" list is required.
         return requireIntList(p, r, "objects", rules.liftDeckObjects);
     }},
    {"win", [](const Place& p, const Json& r,
               Rules& rules) { return requireIntList(p, r, "objects", rules.winObjects); }},
    {"bat", [](const Place& p, const Json& r,
               Rules& rules) { return readInt(p, r, "object", rules.batObject); }},
    {"lift_switch", [](const Place& p, const Json& r,
                       Rules& rules) { return readInt(p, r, "entity", rules.liftSwitchEntity); }},
    {"ride", [](const Place& p, const Json& r,
                Rules& rules) { return readInt(p, r, "tile", rules.rideTile); }},
    {"drop_anywhere",
     [](const Place& p, const Json& r, Rules& rules) {
         // Here "rooms" is required and "y" is optional.
         return requireIntList(p, r, "rooms", rules.dropAnywhere.rooms) &&
                readInt(p, r, "y", rules.dropAnywhere.y);
     }},
    {"follower", [](const Place& p, const Json& r,
                    Rules& rules) { return readInt(p, r, "object", rules.followerObject); }},
};

}  // namespace

bool loadRules(const std::string& file, const Json& doc, World& world) {
    bool ok = true;
    const Json* rules = optionalObject(Place{file, {}}, doc, "rules", ok);
    if (rules == nullptr) return ok;
    Rules& out = world.rules;
    const Place place{file, "rules"};
    // The plain members are read before the table of sub-objects.
    if (!readInt(place, *rules, "energy_full", out.energyFull) ||
        !readIntList(place, *rules, "ball_rooms", out.ballRooms) ||
        !readIntList(place, *rules, "shared_thread_rooms", out.sharedThreadRooms) ||
        !readIntList(place, *rules, "door_tune_rooms", out.doorTuneRooms)) {
        return false;
    }
    for (const FieldRule& rule : kFieldRules) {
        const Json* fields = optionalObject(place, *rules, rule.key, ok);
        // A false `ok` means a wrong-typed sub-object that has already been logged.
        if (!ok) return false;
        if (fields == nullptr) continue;
        // Messages name the sub-object, for example rule "bat".
        if (!rule.read(Place{file, std::string("rule \"") + rule.key + "\""}, *fields, out)) {
            return false;
        }
    }
    return true;
}

}  // namespace world

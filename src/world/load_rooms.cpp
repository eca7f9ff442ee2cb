/*
 * Loads rooms, named screens and doors from the document. Each room must have exactly kRoomRows
 * tile rows, each parsed by parseTileRow, and four exits (up, down, left, right), each either
 * null, a room number or a door reference. Screens are keyed by name and hold a room and header
 * tile rows; doors hold a room and raw coordinates. Loading stops at the first bad record. Some
 * problems go through refuse, and others are logged directly with the room id or screen name.
 */
#include "base/log.h"
#include "world/tile_row.h"
#include "world/world_sections.h"

namespace world {

namespace {

// null, a room number or {"door": n}; anything else is not an exit.
bool readExit(const Json& value, Exit& exit) {
    // Null resets the exit to a default Exit.
    if (value.is_null()) {
        exit = Exit{};
        return true;
    }
    // A plain integer is a room exit. A failed asInt leaves `target` untouched, and the door form
    // is tried next.
    if (asInt(value, exit.target)) {
        exit.kind = Exit::Kind::room;
        return true;
    }
    // Strings, arrays and objects without an integer "door" member fall through to false.
    const Json* door = member(value, "door");
    if (door != nullptr && asInt(*door, exit.target)) {
        exit.kind = Exit::Kind::door;
        return true;
    }
    return false;
}

bool loadRoom(const std::string& file, const Json& record, int index, Room& room) {
    // The index serves as the id until the record's own "id" is read, and messages switch to that
    // id once it is known.
    room.id = index;
    Place place{file, "room " + std::to_string(index)};
    if (!isRecord(place, record) || !readInt(place, record, "id", room.id)) return false;
    place.what = "room " + std::to_string(room.id);
    // A name of any length: the panel draws what fits and leaves the rest unread.
    if (!readString(place, record, "name", room.name)) return false;

    const Json* tiles = requireArray(place, record, "tiles");
    if (tiles == nullptr) return false;
    // The row count must match exactly; for example, a room with one row too many is refused
    // before any row is parsed.
    if (tiles->size() != kRoomRows) {
        base::logMessage(base::kError, "room %d: expected %d tile rows", room.id, kRoomRows);
        return false;
    }
    for (int r = 0; r < kRoomRows; ++r) {
        const auto* text = (*tiles)[static_cast<std::size_t>(r)].get_ptr<const std::string*>();
        // A non-string row and a row that parseTileRow rejects get the same message.
        if (text == nullptr || !parseTileRow(*text, room.tiles[static_cast<std::size_t>(r)])) {
            base::logMessage(base::kError, "room %d row %d: expected %d tile ids", room.id, r,
                             kRoomColumns);
            return false;
        }
    }

    const Json* exits = requireObject(place, record, "exits");
    if (exits == nullptr) return false;
    // The table ties each key to its field, so all four exits are read in one loop in a fixed
    // order, starting with up.
    const std::pair<const char*, Exit*> edges[] = {
        {"up", &room.up}, {"down", &room.down}, {"left", &room.left}, {"right", &room.right}};
    for (const auto& [key, exit] : edges) {
        const Json* value = member(*exits, key);
        // A missing exit is refused through `place`, while a malformed one gets the shorter "bad
        // exit" line.
        if (value == nullptr) return refuse(place, "exit \"%s\" is missing", key);
        if (!readExit(*value, *exit)) {
            base::logMessage(base::kError, "room %d: bad exit", room.id);
            return false;
        }
    }
    return true;
}

}  // namespace

bool loadRooms(const std::string& file, const Json& doc, World& world) {
    const Json* rooms = requireArray(Place{file, {}}, doc, "rooms");
    if (rooms == nullptr) return false;
    world.rooms.resize(rooms->size());
    for (std::size_t i = 0; i < rooms->size(); ++i) {
        if (!loadRoom(file, (*rooms)[i], static_cast<int>(i), world.rooms[i])) return false;
    }
    return true;
}

bool loadScreens(const std::string& file, const Json& doc, World& world) {
    bool ok = true;
    const Json* screens = optionalObject(Place{file, {}}, doc, "screens", ok);
    if (screens == nullptr) return ok;
    for (const auto& [name, record] : screens->items()) {
        const Place place{file, "screen " + name};
        // operator[] creates the screen entry before any check, so a refused screen still leaves
        // an entry in `screens`.
        Screen& screen = world.screens[name];
        if (!isRecord(place, record) || !readInt(place, record, "room", screen.room)) return false;
        const Json* header = requireArray(place, record, "header");
        if (header == nullptr) return false;
        // Only the first kScreenHeaderRows entries are read. A shorter header fails at its first
        // missing row, and extra entries are ignored.
        for (std::size_t r = 0; r < kScreenHeaderRows; ++r) {
            const auto* text =
                r < header->size() ? (*header)[r].get_ptr<const std::string*>() : nullptr;
            if (text == nullptr || !parseTileRow(*text, screen.header[r])) {
                base::logMessage(base::kError, "screen %s: bad header row %zu", name.c_str(), r);
                return false;
            }
        }
    }
    return true;
}

bool loadDoors(const std::string& file, const Json& doc, World& world) {
    bool ok = true;
    const Json* doors = optionalArray(Place{file, {}}, doc, "doors", ok);
    if (doors == nullptr) return ok;
    world.doors.resize(doors->size());
    for (std::size_t i = 0; i < doors->size(); ++i) {
        const Json& record = (*doors)[i];
        Door& door = world.doors[i];
        const Place place{file, "door " + std::to_string(i)};
        if (!isRecord(place, record) || !readInt(place, record, "room", door.room)) return false;
        const Json* rawX = requireMember(place, record, "raw_x");
        // "raw_y" is looked up only after "raw_x" is found, so only one missing member is logged.
        const Json* rawY = rawX != nullptr ? requireMember(place, record, "raw_y") : nullptr;
        if (rawY == nullptr) return false;
        // null or any other non-integer keeps the player's coordinate, like a negative one.
        if (!asInt(*rawX, door.rawX)) door.rawX = -1;
        if (!asInt(*rawY, door.rawY)) door.rawY = -1;
    }
    return true;
}

}  // namespace world

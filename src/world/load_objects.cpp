/*
 * Loads the object table, the object name strings and the screen and bubble texts; each section is
 * optional, and a wrong-typed section refuses the load. An object takes its array index as its id
 * unless the record gives one, and room or name values that are not integers become -1. Screen
 * texts are lists of items, each a position, a style or plain text, stored in `screenTexts` under
 * the screen's name. Bubbles map a name to a string.
 */
#include "world/world_sections.h"

namespace world {

namespace {

bool loadObject(const Place& place, const Json& record, int index, Object& object) {
    // Set before reading so that an absent "id" keeps the index.
    object.id = index;
    if (!isRecord(place, record) || !readInt(place, record, "id", object.id) ||
        !readInt(place, record, "x", object.x) || !readInt(place, record, "y", object.y) ||
        !readInt(place, record, "graphic", object.graphic)) {
        return false;
    }
    const Json* room = requireMember(place, record, "room");
    // "name" is looked up only once "room" is found, so a record missing both logs just the
    // missing room.
    const Json* name = room != nullptr ? requireMember(place, record, "name") : nullptr;
    if (name == nullptr) return false;
    // null or any other non-integer: in no room, no name.
    if (!asInt(*room, object.room)) object.room = -1;
    if (!asInt(*name, object.name)) object.name = -1;
    return true;
}

bool loadTextItem(const Place& place, const Json& item, TextItem& out) {
    const auto* tag =
        item.is_array() && item.size() >= 2 ? item[0].get_ptr<const std::string*>() : nullptr;
    if (tag != nullptr && *tag == "at") {
        out.kind = TextItem::Kind::position;
        // Any position: text outside the screen is clipped when drawn.
        if (item.size() >= 3 && asInt(item[1], out.column) && asInt(item[2], out.row)) return true;
        return refuse(place, "an \"at\" item needs a column and a row (integers)");
    }
    // Any tag other than "at" or "style", including a non-string tag, makes a text item; ["title",
    // "HELLO"] is text "HELLO".
    out.kind = tag != nullptr && *tag == "style" ? TextItem::Kind::style : TextItem::Kind::text;
    const auto* text =
        item.is_array() && item.size() >= 2 ? item[1].get_ptr<const std::string*>() : nullptr;
    if (text == nullptr)
        return refuse(place, "an item is not [\"at\", column, row] or [tag, text]");
    out.text = *text;
    return true;
}

}  // namespace

bool loadObjects(const std::string& file, const Json& doc, World& world) {
    bool ok = true;
    const Json* objects = optionalArray(Place{file, {}}, doc, "objects", ok);
    if (objects == nullptr) return ok;
    world.objects.resize(objects->size());
    for (std::size_t i = 0; i < objects->size(); ++i) {
        const Place place{file, "object " + std::to_string(i)};
        if (!loadObject(place, (*objects)[i], static_cast<int>(i), world.objects[i])) return false;
    }
    return true;
}

bool loadObjectNames(const std::string& file, const Json& doc, World& world) {
    bool ok = true;
    const Place place{file, {}};
    const Json* names = optionalArray(place, doc, "object_names", ok);
    if (names == nullptr) return ok;
    // Names are appended after any already in `objectNames`, keeping the array's order.
    for (const Json& name : *names) {
        const auto* text = name.get_ptr<const std::string*>();
        if (text == nullptr) return refuse(place, "\"object_names\" is not an array of strings");
        world.objectNames.push_back(*text);
    }
    return true;
}

bool loadTexts(const std::string& file, const Json& doc, World& world) {
    bool ok = true;
    const Json* texts = optionalObject(Place{file, {}}, doc, "texts", ok);
    if (texts == nullptr) return ok;
    const Place textsPlace{file, "\"texts\""};
    if (const Json* screens = optionalObject(textsPlace, *texts, "screens", ok)) {
        for (const auto& [name, items] : screens->items()) {
            const Place place{file, "screen text " + name};
            if (!items.is_array()) return refuse(place, "not an array of items");
            // operator[] creates the list for a new screen name, and the resize gives one default
            // item per JSON entry before each is filled.
            std::vector<TextItem>& list = world.screenTexts[name];
            list.resize(items.size());
            for (std::size_t i = 0; i < items.size(); ++i) {
                if (!loadTextItem(place, items[i], list[i])) return false;
            }
        }
    }
    // A wrong-typed "screens" member gives null with `ok` false. This check stops loading before
    // "bubbles" is read.
    if (!ok) return false;
    if (const Json* bubbles = optionalObject(textsPlace, *texts, "bubbles", ok)) {
        for (const auto& [name, text] : bubbles->items()) {
            const auto* words = text.get_ptr<const std::string*>();
            if (words == nullptr) return refuse(Place{file, "bubble " + name}, "not a string");
            // A later bubble under the same name replaces the earlier text.
            world.bubbles[name] = *words;
        }
    }
    return ok;
}

}  // namespace world

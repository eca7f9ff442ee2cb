/*
 * Turns the text of a world document into a World, or into nothing. loadWorld reads the file and
 * passes its text and a display name to parseWorld. parseWorld checks the format marker and the
 * schema, then runs the section loaders in the table's order, each filling its own part of the
 * same World. The first refusal ends the load and returns no World.
 */
#include "base/asset_store.h"
#include "base/log.h"
#include "world/world.h"
#include "world/world_sections.h"

namespace world {

namespace {

bool isWorldDocument(const Json& doc) {
    const Json* format = member(doc, "format");
    return format != nullptr && format->is_string() &&
           format->get_ref<const std::string&>() == "wobbert-world";
}

}  // namespace

std::optional<World> parseWorld(std::string_view text, const std::string& file) {
    // Text that fails to parse becomes a default Json, which still goes through the same format
    // check below.
    const Json doc = base::parseJson(text).value_or(Json());
    if (!isWorldDocument(doc)) {
        base::logMessage(base::kError, "%s: not a wobbert-world document", file.c_str());
        return std::nullopt;
    }
    World world;
    if (!readInt(Place{file, {}}, doc, "schema", world.schema)) return std::nullopt;
    // A schema below kMinimumSchema is refused with its own message, before any section is read.
    if (world.schema < kMinimumSchema) {
        base::logMessage(
            base::kError,
            "%s: schema %d is older than %d; regenerate it with tools/content/world/make_world.py",
            file.c_str(), world.schema, kMinimumSchema);
        return std::nullopt;
    }
    using Section = bool (*)(const std::string&, const Json&, World&);
    static constexpr Section kSections[] = {
        loadRooms,          loadScreens,     loadDoors,     loadScripts, loadEntities,
        loadObjects,        loadObjectNames, loadTexts,     loadActors,  loadActorTypes,
        loadActorTypesTail, loadLifts,       loadLiftStops, loadRules,
    };
    // The first loader to return false ends the load, and no message is added here.
    for (Section section : kSections) {
        if (!section(file, doc, world)) return std::nullopt;
    }
    return world;
}

std::optional<World> loadWorld(const std::filesystem::path& file) {
    const std::optional<std::string> text = base::readText(file);
    if (!text) return std::nullopt;
    return parseWorld(*text, base::genericText(file));
}

}  // namespace world

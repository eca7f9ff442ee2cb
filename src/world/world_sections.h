#pragma once

// The loaders of the world document's sections, in the order the document is checked. Each logs
// the one error line of a refused document and returns false.

#include <string>

#include "world/json_fields.h"
#include "world/world.h"

namespace world {

bool loadRooms(const std::string& file, const Json& doc, World& world);
bool loadScreens(const std::string& file, const Json& doc, World& world);
bool loadDoors(const std::string& file, const Json& doc, World& world);
bool loadScripts(const std::string& file, const Json& doc, World& world);
bool loadEntities(const std::string& file, const Json& doc, World& world);
bool loadObjects(const std::string& file, const Json& doc, World& world);
bool loadObjectNames(const std::string& file, const Json& doc, World& world);
bool loadTexts(const std::string& file, const Json& doc, World& world);
bool loadActors(const std::string& file, const Json& doc, World& world);
bool loadActorTypes(const std::string& file, const Json& doc, World& world);
bool loadActorTypesTail(const std::string& file, const Json& doc, World& world);
bool loadLifts(const std::string& file, const Json& doc, World& world);
bool loadLiftStops(const std::string& file, const Json& doc, World& world);
bool loadRules(const std::string& file, const Json& doc, World& world);

}  // namespace world

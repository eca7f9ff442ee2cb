#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "world/actor.h"
#include "world/lift.h"
#include "world/object.h"
#include "world/room.h"
#include "world/rules.h"
#include "world/script_block.h"
#include "world/texts.h"

namespace world {

inline constexpr int kMinimumSchema = 8;

// The world document "world/world.json", loaded and checked once; read-only afterwards.
struct World {
    int schema = 0;
    std::vector<Room> rooms;  // index = room number
    std::map<std::string, Screen> screens;
    std::vector<Door> doors;                // index = door number
    std::vector<ScriptBlock> scriptBlocks;  // in the DOS game's memory order
    std::vector<Entity> entities;
    std::vector<Object> objects;  // index = object number
    std::vector<std::string> objectNames;
    std::map<std::string, std::vector<TextItem>> screenTexts;  // "texts" "screens"
    std::map<std::string, std::string> bubbles;                // "texts" "bubbles"
    std::vector<Actor> actors;
    std::vector<ActorType> actorTypes;
    std::vector<std::uint8_t> actorTypesTail;
    std::vector<Lift> lifts;
    std::vector<std::optional<LiftStop>> liftStops;  // nothing = separator between two lifts
    Rules rules;
};

// Reads the document through the asset store and checks it; on any fault logs one error line and
// returns nothing.
std::optional<World> loadWorld(const std::filesystem::path& file);

// The same checks on text already read; `file` names the document in the messages.
std::optional<World> parseWorld(std::string_view text, const std::string& file);

}  // namespace world

/*
 * Builds a world JSON document for script tests from a fixed skeleton plus caller-supplied
 * members, then passes it through the world loader and the script linker, as the game does.
 * Problems with the input are reported with ADD_FAILURE, and the constructor returns early, so the
 * test goes on with default fields. start() and run() then give simulations and single thread
 * turns over the linked blocks.
 */
#include "script_fixture.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "sim/interpreter.h"

namespace script_test {

namespace {

// Returns kRoomColumns copies of `tile` separated by single spaces. With three columns, tile 1
// gives "1 1 1".
std::string tileRow(int tile) {
    std::string row = std::to_string(tile);
    for (int i = 1; i < world::kRoomColumns; ++i) row += " " + std::to_string(tile);
    return row;
}

}  // namespace

ScriptWorld::ScriptWorld(const std::string& parts, int rooms) {
    // 912 entries keep index kRideTile (908) in range.
    attributes.resize(912);
    attributes[kSolid] = {sim::kAttributeSolid, sim::kAttributeSolid, sim::kAttributeSolid,
                          sim::kAttributeSolid};
    attributes[kRideTile] = attributes[kSolid];
    // Each palette entry is its index plus 8, so entry 0 holds 8.
    for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<std::uint8_t>(i + 8);

    nlohmann::json doc = {
        {"format", "wobbert-world"},           {"schema", 8},
        {"rooms", nlohmann::json::array()},    {"scripts", {{"blocks", nlohmann::json::array()}}},
        {"entities", nlohmann::json::array()}, {"actors", nlohmann::json::array()},
        {"lifts", nlohmann::json::array()},    {"rules", {{"new_game", {{"room", 0}}}}}};
    for (int r = 0; r < rooms; ++r) {
        nlohmann::json room = {
            {"tiles", nlohmann::json::array()},
            {"exits", {{"up", nullptr}, {"down", nullptr}, {"left", nullptr}, {"right", nullptr}}}};
        // `row == 8` converts to 1 for the floor row and to 0 for every other row.
        for (int row = 0; row < world::kRoomRows; ++row) room["tiles"].push_back(tileRow(row == 8));
        doc["rooms"].push_back(room);
    }
    // Parsing has no callback and exceptions are off, so malformed text gives a discarded value.
    // That value is not an object and is reported below.
    const nlohmann::json extra = nlohmann::json::parse(parts, nullptr, false);
    if (!extra.is_object()) {
        ADD_FAILURE() << "the parts are not a JSON object: " << parts;
        return;
    }
    // Rules are merged key by key, so "new_game" stays unless `parts` sets it. Every other member
    // replaces its skeleton entry as a whole.
    if (extra.contains("rules")) {
        for (const auto& [key, value] : extra["rules"].items()) doc["rules"][key] = value;
    }
    for (const auto& [key, value] : extra.items()) {
        if (key != "rules") doc[key] = value;
    }
    auto loaded = world::parseWorld(doc.dump(), "scripts.json");
    if (!loaded) {
        ADD_FAILURE() << "the world does not load";
        return;
    }
    world = std::move(*loaded);
    // Linking failure is only flagged through blocks.ok, which is checked next.
    blocks = sim::loadScriptBlocks(world);
    if (!blocks.ok) ADD_FAILURE() << "the scripts do not link";
}

sim::Simulation ScriptWorld::start() const {
    sim::Simulation simulation(world, attributes, palette, blocks);
    simulation.newGame();
    return simulation;
}

// Uses the label's code position from at() as the entry point.
std::int32_t run(const ScriptWorld& w, sim::Simulation& simulation, const std::string& label) {
    return sim::runThread(simulation, simulation.state().entities[0], w.at(label));
}

// Emits comma-separated objects without brackets so they can be spliced into a JSON array. A count
// of 0 gives an empty string.
std::string fillerEntities(int count, int room) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        if (i > 0) out += ",";
        out += R"({"room":)" + std::to_string(room) + R"(,"step":null,"touch":null,"gfx":null})";
    }
    return out;
}

}  // namespace script_test

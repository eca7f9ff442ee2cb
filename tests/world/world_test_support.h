/*
 * Helpers shared by the world tests. minimalWorld builds the smallest document that loads.
 * parseText and parse run world::parseWorld under the name "w.json" while capturing standard
 * error, and return the optional World together with the captured log. Tests edit a copy of the
 * minimal document and then parse it.
 */
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "world/world.h"

namespace world_tests {

// The smallest document that loads: one room of tile 0 without exits, nothing else.
inline nlohmann::json minimalWorld() {
    std::string zeros = "0";
    // One row of kRoomColumns zeros separated by spaces.
    for (int i = 1; i < world::kRoomColumns; ++i) zeros += " 0";
    nlohmann::json room = {
        {"tiles", nlohmann::json::array()},
        {"exits", {{"up", nullptr}, {"down", nullptr}, {"left", nullptr}, {"right", nullptr}}}};
    for (int r = 0; r < world::kRoomRows; ++r) room["tiles"].push_back(zeros);
    return {{"format", "wobbert-world"},
            {"schema", 8},
            {"rooms", nlohmann::json::array({room})},
            {"scripts", {{"blocks", nlohmann::json::array()}}},
            {"entities", nlohmann::json::array()},
            {"actors", nlohmann::json::array()},
            {"lifts", nlohmann::json::array()}};
}

struct Parsed {
    std::optional<world::World> world;
    std::string log;  // what went to standard error
};

inline Parsed parseText(const std::string& text) {
    testing::internal::CaptureStderr();
    Parsed parsed;
    // "w.json" is the name the refusal messages quote.
    parsed.world = world::parseWorld(text, "w.json");
    parsed.log = testing::internal::GetCapturedStderr();
    return parsed;
}

inline Parsed parse(const nlohmann::json& doc) {
    // dump() writes compact JSON text, which is then parsed as a file's contents would be.
    return parseText(doc.dump());
}

}  // namespace world_tests

#pragma once

// Stand-in until the script linker arrives: only what the simulation core reads.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace sim {

struct ScriptEntity {
    std::uint8_t room = 0;
    std::uint8_t x8 = 0;
    std::uint8_t y8 = 0;
    std::int32_t step = -1;
    std::int32_t touch = -1;
    std::int32_t gfx = -1;
    std::array<std::uint8_t, 6> state{};
};

struct ScriptBlocks {
    std::vector<ScriptEntity> entities;
    std::map<std::string, std::int32_t> codeLabels;
    bool ok = false;
};

}  // namespace sim

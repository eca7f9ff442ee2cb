#pragma once

#include <cstdint>
#include <vector>

#include "sim/draw_command.h"
#include "sim/tile_attributes.h"

namespace sim_test {

// The tiles every fixture world builds its rooms from: tile n below 4 carries attribute n in all
// four quadrants; 4 and above carry none.
inline constexpr std::uint16_t kEmpty = sim::kAttributeEmpty;
inline constexpr std::uint16_t kSolid = sim::kAttributeSolid;
inline constexpr std::uint16_t kStep = sim::kAttributeStep;
inline constexpr std::uint16_t kSinking = sim::kAttributeSinking;

inline sim::TileAttributes fixtureAttributes() {
    sim::TileAttributes attributes;
    for (std::uint8_t a : {sim::kAttributeEmpty, sim::kAttributeSolid, sim::kAttributeStep,
                           sim::kAttributeSinking}) {
        attributes.push_back({a, a, a, a});
    }
    return attributes;
}

// The kinds of the commands taken from the simulation, in order.
using Kinds = std::vector<sim::DrawKind>;
inline Kinds kinds(const std::vector<sim::DrawCommand>& commands) {
    Kinds out;
    for (const auto& c : commands) out.push_back(static_cast<sim::DrawKind>(c.kind));
    return out;
}

}  // namespace sim_test

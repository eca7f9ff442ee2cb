#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fixture_tiles.h"
#include "sim/script_blocks.h"
#include "sim/simulation.h"
#include "sim/tile_attributes.h"
#include "world/world.h"

namespace script_test {

using sim_test::kinds;
using sim_test::kSolid;
inline constexpr std::uint16_t kRideTile = 908;  // solid as well

// A world document for script cases: `rooms` rooms with a solid floor in tile row 8 (a player at
// y 144 stands on it) and no exits; `parts` is a JSON object whose members ("scripts",
// "entities", "objects", "lifts", "rules", ...) replace the empty ones. A new game starts in
// room 0 at (106, 144). The document goes through the loader and the linker, as in the game.
struct ScriptWorld {
    world::World world;
    sim::TileAttributes attributes;
    sim::PaletteBytes palette{};
    sim::ScriptBlocks blocks;

    explicit ScriptWorld(const std::string& parts, int rooms = 3);
    ScriptWorld(const ScriptWorld&) = delete;
    ScriptWorld& operator=(const ScriptWorld&) = delete;

    // A simulation after a new game; this world must outlive it.
    sim::Simulation start() const;
    std::int32_t at(const std::string& label) const { return sim::codePosition(blocks, label); }
};

// Runs one turn of the thread at `label` with entity record 0 as its context.
std::int32_t run(const ScriptWorld& w, sim::Simulation& simulation, const std::string& label);

// Entities of the same room without threads, padding the list so that entity `count` - 1
// exists (the shared thread's context is entity 26).
std::string fillerEntities(int count, int room = 5);

}  // namespace script_test

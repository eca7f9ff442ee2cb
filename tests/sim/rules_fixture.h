#pragma once

#include <cstdint>
#include <vector>

#include "fixture_tiles.h"
#include "sim/script_blocks.h"
#include "sim/simulation.h"
#include "sim/tile_attributes.h"
#include "world/world.h"

namespace rules_test {

using sim_test::kEmpty;
using sim_test::kinds;
using sim_test::kSinking;
using sim_test::kSolid;
using sim_test::kStep;

// A world of empty rooms without exits, actors, lifts or objects, for placing exactly what a case
// needs. A new game starts in room 0 at (106, 144).
struct Play {
    world::World world;
    sim::TileAttributes attributes;
    sim::PaletteBytes palette{};
    sim::ScriptBlocks blocks;

    explicit Play(int rooms = 2);
    Play(const Play&) = delete;
    Play& operator=(const Play&) = delete;

    void tile(int room, int row, int column, std::uint16_t t);
    void row(int room, int row, std::uint16_t t);        // a whole tile row
    void column(int room, int column, std::uint16_t t);  // a whole tile column
    // An object at pixel (x, y); returns its number.
    int object(int id, int room, int x, int y, int name = -1);

    // A simulation over this world after a new game; the world must outlive it.
    sim::Simulation start() const;
};

}  // namespace rules_test

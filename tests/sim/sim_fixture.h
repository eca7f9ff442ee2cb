#pragma once

#include "fixture_tiles.h"
#include "sim/script_blocks.h"
#include "sim/simulation.h"
#include "sim/tile_attributes.h"
#include "world/world.h"

namespace sim_test {

// Rooms of the fixture world, each with a solid floor in tile row 8 (y 168 to 183), so that a
// player at y 144 stands on it, and with tile 4 + room number in its bottom row:
//   0 "hall"   start room (106, 144); right exit to 1
//   1 "yard"   left exit to 0, right exit through door 0; one lift
//   2 "attic"  a tune room for doors
//   3 "cellar" one actor and one script entity (rooms with these are never entered)
// Doors: 0 to room 1 at x 40 keeping y; 1 to room 0 keeping x, y 96; 2 to room 9, which does
// not exist; 3 to room 2 keeping x and y.
struct Fixture {
    world::World world;
    sim::TileAttributes attributes;
    sim::PaletteBytes palette{};
    sim::ScriptBlocks blocks;

    Fixture();
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;
    // A simulation over this fixture, which must outlive it.
    sim::Simulation simulation() const { return {world, attributes, palette, blocks}; }
};

}  // namespace sim_test

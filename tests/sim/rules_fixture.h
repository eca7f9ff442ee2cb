#pragma once

#include <cstdint>
#include <vector>

#include "sim/script_blocks.h"
#include "sim/simulation.h"
#include "sim/tile_attributes.h"
#include "world/world.h"

namespace rules_test {

// Tiles of the set: 0 empty, 1 solid, 2 step, 3 sinking; 4 and above have no attributes.
inline constexpr std::uint16_t kEmpty = 0;
inline constexpr std::uint16_t kSolid = 1;
inline constexpr std::uint16_t kStep = 2;
inline constexpr std::uint16_t kSinking = 3;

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

// The kinds of the commands taken from the simulation.
std::vector<std::int32_t> kinds(const std::vector<sim::DrawCommand>& commands);

}  // namespace rules_test

// Ticks per second in a busy room: the player walks, climbs, jumps and rides a lift while four
// characters patrol, one follows an object, the room-29 walker crosses and objects are picked up
// and dropped now and then.

#include <benchmark/benchmark.h>

#include <vector>

#include "sim/script_blocks.h"
#include "sim/simulation.h"
#include "sim/tile_attributes.h"
#include "world/world.h"

namespace {

// Two rooms, each exiting on both sides into the other (1 - r turns 0 into 1 and 1 into 0), so a
// walk off either edge only moves between them. Holds 88 objects, five actors and one lift. It is
// built once per run and read through a const reference.
struct BusyWorld {
    world::World world;
    sim::TileAttributes attributes;
    sim::PaletteBytes palette{};
    sim::ScriptBlocks blocks;

    BusyWorld() {
        attributes = {{0, 0, 0, 0}, {1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}};
        for (int r = 0; r < 2; ++r) {
            world::Room room;
            room.id = r;
            // Row 8 becomes the floor of tile value 1. The step and the patch on row 7 use values
            // 2 and 3, and each of these values has a row of the same number in the attribute
            // table above.
            room.tiles[8].fill(1);
            room.tiles[7][9] = 2;  // a step to climb
            room.tiles[7][3] = 3;  // a sinking patch
            room.left = {world::Exit::Kind::room, 1 - r};
            room.right = {world::Exit::Kind::room, 1 - r};
            world.rooms.push_back(room);
        }
        world.rules.newGame = {0, 106, 144, 3};
        for (int i = 0; i < 88; ++i) {
            // The numbers cycle with i. The second field alternates 0 and 1, matching the two room
            // ids. The third runs 0, 8 … 280 and wraps every 36 objects (i = 37 gives 8). The last
            // field cycles through four values, as many as objectNames has entries.
            world.objects.push_back({i, i % 2, 8 * (i % 36), 160, i, i % 4});
        }
        world.objectNames = {"A", "B", "C", "D"};
        world.rules.followerObject = 4;
        world::ActorType type;
        type.box = {0, 0, 24, 24};
        type.animDivisor = 4;
        type.framesPerDir = 2;
        type.framesLeft = {1, 2};
        type.framesRight = {3, 4};
        world.actorTypes = {type};
        for (int i = 0; i < 4; ++i) {
            // The second field, 40 + 50i, always lies 10 inside the pair 30 + 50i and 70 + 50i.
            // For example, i = 2 gives 140 between 130 and 170. The last field alternates 0 and 1.
            world.actors.push_back(
                {0, 40 + 50 * i, 60, 3, 0, 0, 30 + 50 * i, 70 + 50 * i, 0, i % 2});
        }
        // A fifth actor with a wider span, 150 to 250 around 200, and 5 where the other four have
        // 3.
        world.actors.push_back({0, 200, 100, 5, 0, 0, 150, 250, 0, 1});
        world::Lift lift;
        lift.room = 0;
        lift.x = 200;
        lift.y = 118;
        lift.width = 48;
        lift.top = -2;
        world.lifts = {lift};
        // Four stop slots, of which only the middle two hold a stop.
        world.liftStops = {std::nullopt, world::LiftStop{118, 0}, world::LiftStop{90, 0},
                           std::nullopt};
        for (std::size_t i = 0; i < palette.size(); ++i) {
            // The cast keeps the low eight bits, so an entry past index 240 wraps around.
            palette[i] = static_cast<std::uint8_t>(i + 15);
        }
    }
};

const sim::InputStep kInputs[] = {sim::kInputRight,
                                  sim::kInputRight,
                                  sim::kInputRight,
                                  sim::kInputRight | sim::kInputUp,
                                  0,
                                  sim::kInputFire,
                                  0,
                                  sim::kInputLeft,
                                  sim::kInputLeft,
                                  sim::kInputLeft,
                                  sim::kInputUp,
                                  0,
                                  sim::kInputRight,
                                  sim::kInputRight,
                                  sim::kInputDown,
                                  sim::kInputFire};

void BM_BusyRoomTick(benchmark::State& bench) {
    const BusyWorld w;
    sim::Simulation simulation(w.world, w.attributes, w.palette, w.blocks);
    // newGame must run before the first tick.
    simulation.newGame();
    std::vector<sim::DrawCommand> commands;
    std::size_t i = 0;
    for (auto _ : bench) {
        sim::GameState& s = simulation.state();
        // Keep the game going: energy from the characters' touches, the walker crossing again.
        s.energy = 46;
        // Once the walker's frame has its top bit set, it is replaced with a fresh record so it
        // crosses again.
        if (s.mover.frame & 0x80) s.mover = {0, 0, 0, 100};
        // Dividing by 3 holds each input for three ticks, so the 16 inputs repeat every 48 ticks.
        // For example, i = 10 gives 10 / 3 = 3, which is Right with Up.
        const sim::InputStep input = kInputs[(i++ / 3) % std::size(kInputs)];
        const bool ok = simulation.tick(input);
        simulation.takeDrawCommands(commands);
        // After SkipWithError the range-for ends at its next check, and the stop reason becomes
        // the benchmark's error.
        if (!ok) bench.SkipWithError(simulation.stopReason().c_str());
        benchmark::DoNotOptimize(commands.data());
    }
    // One item per tick, so the reported items per second is ticks per second.
    bench.SetItemsProcessed(bench.iterations());
}
BENCHMARK(BM_BusyRoomTick);

}  // namespace

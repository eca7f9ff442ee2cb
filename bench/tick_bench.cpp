// Ticks per second of the simulation core: one tick and taking the draw commands, on a
// small world whose start room has a floor and a lift and nothing that runs scripts.

#include <benchmark/benchmark.h>

#include <vector>

#include "sim/script_blocks.h"
#include "sim/simulation.h"
#include "sim/tile_attributes.h"
#include "world/world.h"

namespace {

struct BenchWorld {
    world::World world;
    sim::TileAttributes attributes;
    sim::PaletteBytes palette{};
    sim::ScriptBlocks blocks;

    BenchWorld() {
        attributes = {{0, 0, 0, 0}, {1, 1, 1, 1}};
        for (int r = 0; r < 2; ++r) {
            world::Room room;
            room.id = r;
            room.tiles[8].fill(1);
            world.rooms.push_back(room);
        }
        world.rules.newGame = {0, 106, 144, 3};
        for (int i = 0; i < 88; ++i) world.objects.push_back({i, i % 2, 8 * (i % 36), 160, i, -1});
        world::Lift lift;
        lift.room = 0;
        lift.x = 200;
        lift.y = 120;
        world.lifts = {lift};
        for (std::size_t i = 0; i < palette.size(); ++i) {
            palette[i] = static_cast<std::uint8_t>(i + 15);
        }
    }
};

const sim::InputStep kInputs[] = {
    0, sim::kInputRight, sim::kInputRight, 0, sim::kInputUp, sim::kInputLeft, 0, sim::kInputDown};

void BM_Tick(benchmark::State& bench) {
    const BenchWorld w;
    sim::Simulation simulation(w.world, w.attributes, w.palette, w.blocks);
    simulation.newGame();
    std::vector<sim::DrawCommand> commands;
    std::size_t i = 0;
    for (auto _ : bench) {
        const sim::InputStep input = kInputs[i++ % std::size(kInputs)];
        const bool ok = simulation.tick(input);
        simulation.takeDrawCommands(commands);
        if (!ok) bench.SkipWithError(simulation.stopReason().c_str());
        benchmark::DoNotOptimize(commands.data());
    }
    bench.SetItemsProcessed(bench.iterations());
}
BENCHMARK(BM_Tick);

// The same with the list handed over by value: one allocation per tick.
void BM_TickTakingByValue(benchmark::State& bench) {
    const BenchWorld w;
    sim::Simulation simulation(w.world, w.attributes, w.palette, w.blocks);
    simulation.newGame();
    std::size_t i = 0;
    for (auto _ : bench) {
        const sim::InputStep input = kInputs[i++ % std::size(kInputs)];
        const bool ok = simulation.tick(input);
        auto commands = simulation.takeDrawCommands();
        if (!ok) bench.SkipWithError(simulation.stopReason().c_str());
        benchmark::DoNotOptimize(commands.data());
    }
    bench.SetItemsProcessed(bench.iterations());
}
BENCHMARK(BM_TickTakingByValue);

// A room entry with its two full redraws, as every room change costs.
void BM_RoomEntry(benchmark::State& bench) {
    const BenchWorld w;
    sim::Simulation simulation(w.world, w.attributes, w.palette, w.blocks);
    simulation.newGame();
    std::vector<sim::DrawCommand> commands;
    for (auto _ : bench) {
        simulation.state().room_entry_pending = 1;
        sim::TickHalves::first(simulation, 0);
        simulation.takeDrawCommands(commands);
        benchmark::DoNotOptimize(commands.data());
    }
    bench.SetItemsProcessed(bench.iterations());
}
BENCHMARK(BM_RoomEntry);

// Copying a state of the shipped world's sizes (88 objects, 105 entities, 8 actors, 4 lifts),
// as the route search does for every node.
void BM_CopyState(benchmark::State& bench) {
    sim::GameState state;
    for (int i = 0; i < 88; ++i) state.objects.push_back({});
    for (int i = 0; i < 105; ++i) state.entities.push_back({});
    for (int i = 0; i < 8; ++i) state.actors.push_back({});
    for (int i = 0; i < 4; ++i) state.lifts.push_back({});
    sim::GameState copy;
    for (auto _ : bench) {
        copy = state;
        benchmark::DoNotOptimize(&copy);
        benchmark::ClobberMemory();
    }
    bench.SetItemsProcessed(bench.iterations());
    bench.counters["bytes"] = static_cast<double>(sizeof(sim::GameState));
}
BENCHMARK(BM_CopyState);

}  // namespace

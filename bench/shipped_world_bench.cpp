// The simulation on the shipped world (the project's data folder): replaying the play-through's
// steps from a new game to the ending, and playing the play-through route as the autopilot does.
// Both report CPU time: the machine is shared, so wall time says little.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "shipped_world.h"
#include "sim/simulation.h"

namespace {

// Ticks per second: every step of the play-through with its draw commands taken, as a game
// plays them.
void BM_ShippedReplay(benchmark::State& bench) {
    const bench_support::Shipped* world = bench_support::shipped();
    const app::StepLog* steps = bench_support::playthroughSteps();
    if (!world || !steps) {
        bench.SkipWithError("the shipped world or its play-through did not load");
        return;
    }
    sim::Simulation simulation(world->data.world, gfx::collisionAttributes(world->data.tiles),
                               world->data.palette, world->blocks);
    std::vector<sim::DrawCommand> commands;
    for (auto _ : bench) {
        simulation.startPlay();
        for (sim::InputStep input : *steps) {
            simulation.tick(input);
            simulation.takeDrawCommands(commands);
            benchmark::DoNotOptimize(commands.data());
        }
        if (simulation.state().end_state != 2) {
            bench.SkipWithError("the replay did not reach the ending");
            return;
        }
    }
    bench.SetItemsProcessed(bench.iterations() * static_cast<std::int64_t>(steps->size()));
    bench.counters["steps"] = static_cast<double>(steps->size());
}
BENCHMARK(BM_ShippedReplay)->Unit(benchmark::kMillisecond);

// The whole play-through route: its walks, holds and route searches, in CPU seconds.
void BM_ShippedPlaythroughRoute(benchmark::State& bench) {
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() /
        ("klatterby_bench_route_" + std::to_string(getpid()) + ".steps");
    for (auto _ : bench) {
        if (!bench_support::playRoute(out)) {
            bench.SkipWithError("the play-through route did not complete");
            break;
        }
    }
    std::error_code ignored;
    std::filesystem::remove(out, ignored);
}
BENCHMARK(BM_ShippedPlaythroughRoute)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

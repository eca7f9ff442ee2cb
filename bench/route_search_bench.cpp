// Speed and memory of the route search when it runs into the 400000-node limit, with a goal that
// never holds: on the route fixture world (tests/fixtures/routes) with all sixteen rooms allowed,
// and on the shipped world from a new game with every room allowed. Times are CPU time; the peak
// memory is that of the search alone (the process's peak is reset before it).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "app/play/game_data.h"
#include "app/tools/route_search.h"
#include "shipped_world.h"
#include "sim/script_blocks.h"
#include "sim/simulation.h"

namespace {

using bench_support::peakMegabytes;
using bench_support::resetPeak;

void reportSearch(benchmark::State& bench, const app::RouteSearchStats& stats) {
    bench.counters["created"] = static_cast<double>(stats.created);
    bench.counters["expanded"] = static_cast<double>(stats.expanded);
    bench.counters["expanded_per_s"] = benchmark::Counter(
        static_cast<double>(stats.expanded) * static_cast<double>(bench.iterations()),
        benchmark::Counter::kIsRate);
    bench.counters["steps_per_s"] = benchmark::Counter(
        static_cast<double>(stats.steps) * static_cast<double>(bench.iterations()),
        benchmark::Counter::kIsRate);
    bench.counters["peak_MB"] = peakMegabytes();
}

void BM_RouteSearchToTheNodeLimit(benchmark::State& bench) {
    auto data = app::loadGameData(std::filesystem::path(KLATTERBY_FIXTURES) / "routes");
    if (!data) {
        bench.SkipWithError("cannot load the route fixture");
        return;
    }
    const sim::ScriptBlocks blocks = sim::loadScriptBlocks(data->world);
    const app::ConditionList goal = app::parseConditions("flag=200").conditions;
    std::vector<int> via;
    for (int room = 1; room < 16; ++room) via.push_back(room);

    app::RouteSearchStats stats;
    resetPeak();
    for (auto _ : bench) {
        sim::Simulation simulation(data->world, gfx::collisionAttributes(data->tiles),
                                   data->palette, blocks);
        simulation.startPlay();
        const auto route = app::findRoute(simulation, goal, via, app::kRouteNodeLimit, &stats);
        benchmark::DoNotOptimize(route);
    }
    reportSearch(bench, stats);
}
BENCHMARK(BM_RouteSearchToTheNodeLimit)->Iterations(1)->Unit(benchmark::kSecond);

// The x of the player never reaches 999, so the search runs until the node limit.
// KLATTERBY_NODE_LIMIT sets a smaller limit, so that a profiler sees a part of the search, e.g.
// KLATTERBY_NODE_LIMIT=20000 valgrind --tool=callgrind build/bench/bench_route_search_bench
// --benchmark_filter=Shipped
void BM_ShippedRouteSearchToTheNodeLimit(benchmark::State& bench) {
    const char* limitText = std::getenv("KLATTERBY_NODE_LIMIT");
    const std::size_t limit =
        limitText ? std::strtoul(limitText, nullptr, 10) : app::kRouteNodeLimit;
    const bench_support::Shipped* world = bench_support::shipped();
    if (!world) {
        bench.SkipWithError("cannot load the shipped world");
        return;
    }
    const app::ConditionList goal = app::parseConditions("x=999").conditions;
    std::vector<int> via;
    for (int room = 0; room < static_cast<int>(world->data.world.rooms.size()); ++room) {
        via.push_back(room);
    }
    app::RouteSearchStats stats;
    resetPeak();
    for (auto _ : bench) {
        sim::Simulation simulation(world->data.world, gfx::collisionAttributes(world->data.tiles),
                                   world->data.palette, world->blocks);
        simulation.startPlay();
        const auto route = app::findRoute(simulation, goal, via, limit, &stats);
        benchmark::DoNotOptimize(route);
    }
    reportSearch(bench, stats);
}
BENCHMARK(BM_ShippedRouteSearchToTheNodeLimit)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

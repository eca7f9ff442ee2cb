// Speed and memory of the route search when it runs into the 400000-node limit: on the route
// fixture world (tests/fixtures/routes) a goal that never holds, with all sixteen rooms allowed.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>

#include "app/game_data.h"
#include "app/tools/route_search.h"
#include "sim/script_blocks.h"
#include "sim/simulation.h"

namespace {

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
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
    for (auto _ : bench) {
        sim::Simulation simulation(data->world, gfx::collisionAttributes(data->tiles),
                                   data->palette, blocks);
        simulation.newGame();
        simulation.state().input[1] = 239;
        const auto route = app::findRoute(simulation, goal, via, app::kRouteNodeLimit, &stats);
        benchmark::DoNotOptimize(route);
    }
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
BENCHMARK(BM_RouteSearchToTheNodeLimit)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

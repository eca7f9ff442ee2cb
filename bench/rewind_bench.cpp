// Rewind on the shipped world: the memory the snapshots of one minute take, and the cost of one
// rewound frame (the game taken two steps back and its picture composed), in the middle of the
// play-through. Goals: under 16 MB, and under 2 ms a frame so that it keeps the frame rate without
// a GPU. The play-through's steps come from KLATTERBY_PLAYTHROUGH_STEPS or from playing its route
// once (some seconds).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "app/play/game_app.h"
#include "gfx/graphics_set.h"
#include "shipped_world.h"

namespace {

constexpr std::size_t kMinute = app::kRewindWindowSteps;

struct Game {
    std::optional<gfx::GraphicsSet> graphics;
    std::optional<gfx::FilmStrip> strip;
    std::unique_ptr<app::GameApp> game;
    app::SaveRecord save;
};

// A game loaded at `steps` steps of the play-through, with the minute before kept.
std::unique_ptr<Game> loadedGame(std::size_t steps, std::string& error) {
    const bench_support::Shipped* world = bench_support::shipped();
    const app::StepLog* log = bench_support::playthroughSteps();
    if (!world || !log || log->size() < steps + 1) {
        error = "the shipped world or its play-through did not load";
        return nullptr;
    }
    auto g = std::make_unique<Game>();
    g->graphics = gfx::loadGraphicsSet(bench_support::kDataFolder);
    if (!g->graphics) {
        error = "no graphics";
        return nullptr;
    }
    g->strip = gfx::loadFilmStrip(bench_support::kDataFolder, *g->graphics, world->data.world);
    g->game = std::make_unique<app::GameApp>(world->data, world->blocks, *g->graphics,
                                             g->strip ? &*g->strip : nullptr);
    g->game->setRewindEnabled(true);
    g->save.keys.assign(log->begin(), log->begin() + static_cast<std::ptrdiff_t>(steps));
    if (!g->game->replaySave(g->save)) {
        error = "the play-through does not replay";
        return nullptr;
    }
    return g;
}

// One rewound frame of the held key: two steps back, the picture of that step composed. When the
// minute is used up the game is loaded again (not timed).
void BM_RewindFrame(benchmark::State& bench) {
    std::string error;
    const auto g = loadedGame(3 * kMinute, error);
    if (!g) return bench.SkipWithError(error.c_str());
    for (auto _ : bench) {
        if (!g->game->canRewind()) {
            bench.PauseTiming();
            g->game->replaySave(g->save);
            bench.ResumeTiming();
        }
        benchmark::DoNotOptimize(g->game->rewind(2));
    }
    g->game->takeMusicRequests();
}
BENCHMARK(BM_RewindFrame)->Unit(benchmark::kMicrosecond);

// The worst frame: a rewind that lands just before a snapshot, so that nearly an interval of steps
// is replayed from the one before.
void BM_RewindFrameWorst(benchmark::State& bench) {
    std::string error;
    const auto g = loadedGame(3 * kMinute, error);
    if (!g) return bench.SkipWithError(error.c_str());
    const std::size_t now = g->game->stepLog().size();
    const std::size_t snapshot = g->game->rewindBuffer().atOrBefore(now - 1)->step;
    for (auto _ : bench) {
        bench.PauseTiming();
        g->game->replaySave(g->save);
        bench.ResumeTiming();
        // Down to the step before the newest snapshot (at most an interval and one back).
        benchmark::DoNotOptimize(g->game->rewind(now - snapshot + 1));
    }
    g->game->takeMusicRequests();
}
BENCHMARK(BM_RewindFrameWorst)->Unit(benchmark::kMicrosecond);

// The snapshots' memory after a minute and more of play, and the most it can ever be.
void BM_RewindMemory(benchmark::State& bench) {
    std::string error;
    const auto g = loadedGame(3 * kMinute, error);
    if (!g) return bench.SkipWithError(error.c_str());
    for (auto _ : bench) {
        // Another minute played live from where the load left.
        g->game->replaySave(g->save);
        const app::StepLog* log = bench_support::playthroughSteps();
        for (std::size_t i = 3 * kMinute; i < std::min(log->size() - 1, 4 * kMinute); ++i) {
            g->game->step((*log)[i], false);
        }
    }
    g->game->takeMusicRequests();
    g->game->takeSoundRequests();
    const app::RewindBuffer& buffer = g->game->rewindBuffer();
    bench.counters["snapshots"] = static_cast<double>(buffer.count());
    bench.counters["MB"] = static_cast<double>(buffer.bytes()) / 1048576.0;
    bench.counters["bound_MB"] = static_cast<double>(buffer.boundBytes()) / 1048576.0;
}
BENCHMARK(BM_RewindMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

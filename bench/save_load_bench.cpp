// Save and load of a long game: the play-through of the shipped world, some 25 000 steps (six
// minutes of play), written as a save file, read back, and loaded into a GameApp by replay.
// The step file comes from the content.playthrough test (build/tests/playthrough.steps, kept up to
// date by every run of the suite) or from
//   build/klatterby --autopilot tools/content/world/playthrough.route --out build/playthrough.steps
// or from the path in KLATTERBY_PLAYTHROUGH_STEPS.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <system_error>

#include "app/play/game_data.h"
#include "app/play/game_app.h"
#include "app/play/save_file.h"
#include "app/tools/step_file.h"
#include "gfx/graphics_set.h"
#include "sim/script_blocks.h"

namespace {

std::filesystem::path stepFilePath() {
    if (const char* given = std::getenv("KLATTERBY_PLAYTHROUGH_STEPS")) return given;
    const std::filesystem::path build = KLATTERBY_BINARY_DIR;
    std::error_code error;
    for (const auto& path : {build / "tests" / "playthrough.steps", build / "playthrough.steps"}) {
        if (std::filesystem::exists(path, error)) return path;
    }
    return {};
}

// The shipped game and the play-through as a save. The play-through ends with the ending, and a
// save can only be taken before it, so the keys stop one step short of it.
struct PlayThrough {
    std::optional<app::GameData> data;
    sim::ScriptBlocks blocks;
    std::optional<gfx::GraphicsSet> graphics;
    app::SaveRecord save;
    std::string error;

    PlayThrough() {
        const std::filesystem::path root = std::filesystem::path(KLATTERBY_SOURCE_DIR) / "data";
        data = app::loadGameData(root);
        graphics = gfx::loadGraphicsSet(root);
        const std::filesystem::path steps = stepFilePath();
        const std::optional<app::StepLog> log =
            steps.empty() ? std::nullopt : app::readStepFile(steps);
        if (!data || !graphics || !log) {
            error =
                "no play-through steps: run build/klatterby --autopilot "
                "tools/content/world/playthrough.route --out build/playthrough.steps";
            return;
        }
        blocks = sim::loadScriptBlocks(data->world);
        sim::Simulation simulation(data->world, gfx::collisionAttributes(data->tiles),
                                   data->palette, blocks);
        simulation.startPlay();
        save.check = app::checkValues(simulation.state());
        for (const sim::InputStep key : *log) {
            simulation.tick(key);
            simulation.takeDrawCommands();
            if (simulation.state().end_state != 0 || !simulation.stopReason().empty()) break;
            save.keys.push_back(key);
            save.check = app::checkValues(simulation.state());
        }
        save.savedAt = 1700000000;
    }
};

const PlayThrough& playThrough() {
    static const PlayThrough shared;
    return shared;
}

std::filesystem::path scratch(const char* name) {
    const auto folder = std::filesystem::temp_directory_path() / "klatterby-save-bench";
    std::filesystem::create_directories(folder);
    return folder / name;
}

void counters(benchmark::State& bench, std::size_t steps, std::size_t bytes) {
    bench.counters["steps"] = static_cast<double>(steps);
    bench.counters["file_bytes"] = static_cast<double>(bytes);
}

// The text alone, without the disk.
void BM_SaveFormat(benchmark::State& bench) {
    const PlayThrough& p = playThrough();
    if (!p.error.empty()) return bench.SkipWithError(p.error.c_str());
    std::size_t bytes = 0;
    for (auto _ : bench) bytes = app::formatSave(p.save).size();
    counters(bench, p.save.keys.size(), bytes);
}
BENCHMARK(BM_SaveFormat)->Unit(benchmark::kMillisecond);

// What the player waits for: the text written to a temporary file, flushed to the disk and renamed.
void BM_SaveWrite(benchmark::State& bench) {
    const PlayThrough& p = playThrough();
    if (!p.error.empty()) return bench.SkipWithError(p.error.c_str());
    const auto path = scratch("slot_1.json");
    for (auto _ : bench) {
        if (!app::writeSaveFile(path, p.save)) return bench.SkipWithError("cannot write");
    }
    counters(bench, p.save.keys.size(), std::filesystem::file_size(path));
}
BENCHMARK(BM_SaveWrite)->Unit(benchmark::kMillisecond);

void BM_SaveRead(benchmark::State& bench) {
    const PlayThrough& p = playThrough();
    if (!p.error.empty()) return bench.SkipWithError(p.error.c_str());
    const auto path = scratch("slot_2.json");
    app::writeSaveFile(path, p.save);
    for (auto _ : bench) {
        const auto save = app::readSaveFile(path);
        if (!save) return bench.SkipWithError("cannot read");
        benchmark::DoNotOptimize(save->keys.data());
    }
    counters(bench, p.save.keys.size(), std::filesystem::file_size(path));
}
BENCHMARK(BM_SaveRead)->Unit(benchmark::kMillisecond);

// The whole load: read, a new game, every step replayed with its drawing, the check values.
void BM_Load(benchmark::State& bench) {
    const PlayThrough& p = playThrough();
    if (!p.error.empty()) return bench.SkipWithError(p.error.c_str());
    const auto path = scratch("slot_3.json");
    app::writeSaveFile(path, p.save);
    const auto game = std::make_unique<app::GameApp>(*p.data, p.blocks, *p.graphics, nullptr);
    for (auto _ : bench) {
        const app::LoadOutcome outcome = game->loadSave(path);
        if (!outcome.loaded) return bench.SkipWithError(outcome.message.c_str());
        if (game->messageLines().size() != 1) return bench.SkipWithError("the replay differs");
        game->takeMusicRequests();
    }
    counters(bench, p.save.keys.size(), std::filesystem::file_size(path));
    bench.counters["steps_per_s"] = benchmark::Counter(
        static_cast<double>(p.save.keys.size()) * static_cast<double>(bench.iterations()),
        benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

}  // namespace

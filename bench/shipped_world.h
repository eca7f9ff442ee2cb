// What the shipped-world benchmarks share: the project's data folder loaded once, the play-through
// route played once to get its steps, and the peak memory of one part of a run.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/play/game_data.h"
#include "app/play/step_log.h"
#include "app/tools/route_runner.h"
#include "app/tools/step_file.h"
#include "sim/script_blocks.h"

namespace bench_support {

inline const std::filesystem::path kDataFolder = KLATTERBY_SOURCE_DIR "/data";
inline const std::filesystem::path kPlaythroughRoute =
    KLATTERBY_SOURCE_DIR "/tools/content/world/playthrough.route";

struct Shipped {
    app::GameData data;
    sim::ScriptBlocks blocks;
};

// The shipped world, loaded once; nothing when the data folder does not load.
inline const Shipped* shipped() {
    static const std::optional<Shipped> loaded = []() -> std::optional<Shipped> {
        std::optional<app::GameData> data = app::loadGameData(kDataFolder);
        if (!data) return std::nullopt;
        sim::ScriptBlocks blocks = sim::loadScriptBlocks(data->world);
        if (!blocks.ok) return std::nullopt;
        return Shipped{std::move(*data), std::move(blocks)};
    }();
    return loaded ? &*loaded : nullptr;
}

// Plays the play-through route as the autopilot does, its progress lines kept off the benchmark
// output, writing the steps to `out`; whether the route was complete.
inline bool playRoute(const std::filesystem::path& out) {
    const Shipped* world = shipped();
    if (!world) return false;
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    if (saved >= 0 && null >= 0) dup2(null, STDOUT_FILENO);
    const int result =
        app::runRouteScript(world->data, world->blocks, kPlaythroughRoute, out, {}, 0);
    std::fflush(stdout);
    if (saved >= 0 && null >= 0) dup2(saved, STDOUT_FILENO);
    if (null >= 0) close(null);
    if (saved >= 0) close(saved);
    return result == 0;
}

// The play-through's steps, made from the route the first time they are asked for, so that they
// always fit the world in the data folder. KLATTERBY_PLAYTHROUGH_STEPS names a step file to read
// instead, so that a profiler sees the replay without the route's searches, e.g. with
// KLATTERBY_PLAYTHROUGH_STEPS=build/playthrough.steps valgrind --tool=callgrind
// build/bench/bench_shipped_world_bench --benchmark_filter=Replay
inline const app::StepLog* playthroughSteps() {
    static const std::optional<app::StepLog> steps = []() -> std::optional<app::StepLog> {
        if (const char* given = std::getenv("KLATTERBY_PLAYTHROUGH_STEPS")) {
            return app::readStepFile(given);
        }
        const std::filesystem::path file =
            std::filesystem::temp_directory_path() /
            ("klatterby_bench_" + std::to_string(getpid()) + ".steps");
        const bool complete = playRoute(file);
        std::optional<app::StepLog> read = complete ? app::readStepFile(file) : std::nullopt;
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
        return read;
    }();
    return steps ? &*steps : nullptr;
}

// The process's peak resident memory in MB (VmHWM), and a reset of it to the present size, so
// that one benchmark's peak is measured apart from what ran before it.
inline double peakMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    }
    return -1;
}

inline void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

}  // namespace bench_support

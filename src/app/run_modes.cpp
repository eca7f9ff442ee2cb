/*
 * Chooses and runs one program mode from the parsed options and returns its exit code. runModes
 * finds the data root first, then tries the three tools that read no game data. Only after those
 * does runGameModes load the game data, once, and test the remaining options in a fixed order,
 * ending with the viewer or the game itself. Each branch returns at once, so when several options
 * are set, the earliest in this order wins and the others are ignored. An empty string or a
 * negative number marks an option as unset.
 */
#include "app/run_modes.h"

#include <optional>

#include "app/play/game_data.h"
#include "app/play/play_mode.h"
#include "app/tools/bubble_listing.h"
#include "app/tools/crt_test.h"
#include "app/tools/picture_tools.h"
#include "app/tools/play_script.h"
#include "app/tools/route_runner.h"
#include "app/tools/trace_compare.h"
#include "app/tools/viewer.h"
#include "audio/audio_tools.h"
#include "base/asset_store.h"
#include "base/data_root.h"
#include "base/log.h"
#include "gfx/graphics_set.h"
#include "sim/script_blocks.h"

namespace app {

namespace {

namespace fs = std::filesystem;

// Option values are UTF-8 text on every system (SDL's Windows entry point converts them).
fs::path pathOption(const std::string& value) {
    return base::pathFromUtf8(value);
}

// An empty option counts as unset, so the fallback text is used instead; e.g. an empty out path
// for the tune tool gives build/tune.wav.
fs::path orDefault(const std::string& value, const char* fallback) {
    return pathOption(value.empty() ? std::string(fallback) : value);
}

// A failed game-data load exits 1 before any option is looked at. Every mode below therefore sees
// the same loaded data.
int runGameModes(const Options& options, const fs::path& dataRoot) {
    std::optional<GameData> data = loadGameData(dataRoot);
    if (!data) return 1;

    const app::PictureSources pictures{data->palette, data->tiles, data->world};
    if (!options.renderGoldensDir.empty()) {
        return app::renderGoldens(pictures, pathOption(options.renderGoldensDir)) ? 0 : 1;
    }
    if (!options.replayDir.empty()) {
        std::optional<gfx::GraphicsSet> graphics;
        // The graphics set is loaded only when frames are to be compared; otherwise compareTrace
        // is handed null for it.
        if (options.compareFrames) {
            graphics = gfx::loadGraphicsSet(dataRoot, data->tiles, data->palette);
            if (!graphics) return 1;
        }
        const sim::ScriptBlocks blocks = sim::loadScriptBlocks(data->world);
        if (!blocks.ok) return 2;
        const TraceOptions trace{options.fromStep, options.verbose, options.newGame};
        return compareTrace(*data, blocks, pathOption(options.replayDir), trace,
                            graphics ? &*graphics : nullptr);
    }
    // A negative room number means unset, so room 0 is a valid choice. This mode has no default
    // output path, so a missing out path exits with 2.
    if (options.renderRoom >= 0) {
        if (options.outPath.empty()) {
            base::logMessage(base::kError, "--render-room needs --out FILE");
            return 2;
        }
        return app::renderRoom(pictures, options.renderRoom, pathOption(options.outPath)) ? 0 : 1;
    }
    if (!options.renderScreensDir.empty()) {
        return app::renderScreens(pictures, dataRoot, pathOption(options.renderScreensDir)) ? 0 : 1;
    }
    if (!options.autopilotFile.empty()) {
        const sim::ScriptBlocks blocks = sim::loadScriptBlocks(data->world);
        if (!blocks.ok) return 1;
        return runRouteScript(*data, blocks, pathOption(options.autopilotFile),
                              orDefault(options.outPath, "build/autopilot.steps"),
                              pathOption(options.resumeFile), options.fromLine);
    }
    if (!options.listBubbles.empty()) {
        return listBubbles(*data, pathOption(options.startSteps), pathOption(options.listBubbles));
    }
    if (!options.playScript.empty()) {
        return runPlayScript(*data, dataRoot, pathOption(options.playScript), options.captureAt,
                             orDefault(options.outPath, "build/play"), options.checkQuickSave,
                             pathOption(options.startSteps), options.startCount);
    }

    // With no tool option set, either the viewer or the game runs, and both get the frame limit.
    const int result = options.viewer ? runViewer(*data, dataRoot, options.quitAfterFrames)
                                      : runGame(*data, dataRoot, options.quitAfterFrames,
                                                options.pressF1At, options.windowed);
    // The frame count is logged only when a limit was set and the run ended with 0.
    if (options.quitAfterFrames > 0 && result == 0) {
        base::logMessage(base::kInfo, "presented %d frames", options.quitAfterFrames);
    }
    return result;
}

}  // namespace

// Even the CRT test, which never reads the data root, exits 1 here when no data root can be found.
int runModes(const Options& options, const fs::path& programDir) {
    std::optional<fs::path> dataRoot = base::findDataRoot(options.dataDir, programDir);
    if (!dataRoot) return 1;

    // The CRT test and the two audio tools need no game data, so they come first.
    if (!options.crtTest.empty()) {
        return crtTest(pathOption(options.crtTest), orDefault(options.outPath, "build/crt_test"));
    }
    if (!options.oplReplay.empty()) {
        return audio::replayOplLog(*dataRoot, pathOption(options.oplReplay),
                                   orDefault(options.outPath, "build/opl_port.txt"),
                                   options.beeper);
    }
    // A negative tune number means unset, so tune 0 can be rendered.
    if (options.renderTune >= 0) {
        return audio::renderTune(*dataRoot, options.renderTune, options.seconds,
                                 orDefault(options.outPath, "build/tune.wav"), options.beeper);
    }
    return runGameModes(options, *dataRoot);
}

}  // namespace app

#pragma once

#include <array>
#include <cstdint>
#include <filesystem>

#include "app/play/game_data.h"
#include "gfx/frame_renderer.h"
#include "gfx/graphics_set.h"
#include "sim/script_blocks.h"
#include "sim/simulation.h"

namespace app {

struct TraceOptions {
    long fromStep = -1;  // the row whose step this is starts the run; -1 finds the start itself
    bool verbose = false;
    bool newGame = false;  // compare from row 0, starting from a new game
};

// The result codes of compareTrace.
enum TraceVerdict : int {
    kTraceMatches = 0,
    kTraceDiverged = 1,
    kTraceUnusable = 2,
    kTraceStopped = 3,
};

// The two video pages of the port, and for each whether a room and a panel have been drawn into it
// since the comparison began: only a page with both shows a whole picture worth comparing.
struct TracePages {
    TracePages(const gfx::GraphicsSet& graphics, const world::World& world)
        : renderer(graphics, world) {}
    void apply(const sim::DrawCommand& command);
    bool shownComplete() const;

    gfx::FrameRenderer renderer;
    std::array<std::uint8_t, 2> marks{};
};

// Hands the simulation's new commands to the pages; every speech bubble among them is drawn over
// its own picture and written as "bubble_%03ld.png" (counter, counted up) into the folder.
void saveBubblePictures(TracePages& pages, sim::Simulation& simulation,
                        const std::filesystem::path& folder, long& counter);

// Runs the port alongside a recorded trace of the DOS game, step by step, and prints the verdict.
// With graphics the drawn frames are compared with the recorded pictures as well.
int compareTrace(const GameData& data, const sim::ScriptBlocks& blocks,
                 const std::filesystem::path& directory, const TraceOptions& options,
                 const gfx::GraphicsSet* graphics);

}  // namespace app

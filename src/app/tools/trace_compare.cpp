/*
 * Replays a recorded trace through the simulation and reports whether the port's state, and
 * optionally its drawn frames, stay equal to the recording. compareTrace drives the run: it starts
 * from a new game or from the start row's snapshot. Then, for each row, it runs the first half of
 * a tick with the recorded input and compares the state with the row's snapshot through
 * buildFieldTable. It then applies any pokes that are due and runs the second half. After each
 * half Run::handOver passes the new draw commands to TracePages, where saveBubblePictures writes
 * out every speech bubble. Without graphics, handOver takes the commands out unused. The first
 * difference, stop or unexpected ending ends the run with its verdict code.
 */
#include "app/tools/trace_compare.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <system_error>
#include <vector>

#include "app/tools/trace_fields.h"
#include "app/tools/trace_reader.h"
#include "base/asset_store.h"
#include "base/log.h"
#include "gfx/bubble.h"
#include "gfx/compose.h"
#include "gfx/core/palette.h"
#include "gfx/core/png.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// Bits of TracePages::marks: a page whose mark holds both of them has had a room and a panel drawn
// into it.
constexpr std::uint8_t kRoomMark = 1;
constexpr std::uint8_t kPanelMark = 2;

// Formats one long into a name of at most 63 characters, e.g. ("step_%05ld.png", 42) gives
// "step_00042.png"; snprintf cuts off anything longer.
std::string numbered(const char* pattern, long value) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, value);
    return name;
}

// Writes the port's frame with the colours of the palette passed in, which the caller takes from
// the state's current palette.
bool savePortFrame(const fs::path& path, const gfx::IndexedFrame& frame,
                   const sim::PaletteBytes& palette) {
    const std::vector<gfx::Rgb8> colours = gfx::paletteRgbList(palette);
    return gfx::saveIndexedPng(path, frame.pixels, gfx::kFrameWidth, gfx::kFrameHeight, colours);
}

// Everything one comparison run keeps between rows.
struct Run {
    // The output folder is relative to the working directory.
    Run(const char* traceName, sim::Simulation& sim)
        : name(traceName),
          simulation(sim),
          outputFolder(fs::path("build") / "frames" / traceName) {}

    const char* name;
    sim::Simulation& simulation;
    std::optional<TracePages> pages;
    fs::path outputFolder;  // build/frames/<name>
    // Counter for the bubble_%03ld.png names; saveBubblePictures takes it by reference, so the
    // numbering goes on across steps.
    long bubbles = 0;
    long equalSteps = 0;
    // Counted in the row loop when a room entry was pending before the first half or the room
    // changed before the second half.
    long roomEntries = 0;
    long equalFrames = 0;
    // The step of the start row, set right after the row is found.
    long startStep = -1;
    // Receives the draw commands when there are no pages, so they are still taken out of the
    // simulation after every half step; nothing reads it.
    std::vector<sim::DrawCommand> dropped;

    // Called after every half tick, so each batch of draw commands reaches the pages in the order
    // the simulation issued them.
    void handOver() {
        if (pages) {
            saveBubblePictures(*pages, simulation, outputFolder, bubbles);
        } else {
            simulation.takeDrawCommands(dropped);
        }
    }

    void summary(const char* ending) const {
        std::printf(
            "%s: port matches the original for %ld steps (from step %ld; %ld room entries)%s", name,
            equalSteps, startStep, roomEntries, ending);
    }

    // Reports something the simulation does not model. withEntries picks the full summary with
    // start step and room entries; the poke path passes false and prints only the equal step
    // count. It returns kTraceStopped so callers can return it directly.
    int stopped(const char* when, long step, const std::string& why, bool withEntries) const {
        std::printf("%s: stopped %s step %ld: not modelled: %s\n", name, when, step, why.c_str());
        if (withEntries) {
            summary(", then stops\n");
        } else {
            std::printf("%s: port matches the original for %ld steps, then stops\n", name,
                        equalSteps);
        }
        return kTraceStopped;
    }

    // Compares the composed frame with the recorded picture of the step: nothing when it is equal
    // or not recorded, else the verdict.
    std::optional<int> compareFrame(const fs::path& directory, long step, long frame) {
        // For step 42 the recorded picture is <directory>/frames/step_00042.png; steps without
        // such a file are not compared.
        const fs::path recorded = directory / "frames" / numbered("step_%05ld.png", step);
        std::error_code error;
        // An error from exists, such as an unreadable folder, counts as no recorded picture.
        if (!fs::exists(recorded, error)) return std::nullopt;
        gfx::IndexedFrame port{};
        gfx::composeFrame(pages->renderer, simulation.state(), port);
        const std::optional<gfx::IndexedPicture> picture = gfx::loadIndexedPng(recorded);
        // A picture that fails to load or has another size counts as differing and is reported
        // without a pixel count or region.
        const bool usable =
            picture && picture->width == gfx::kFrameWidth && picture->height == gfx::kFrameHeight;
        long count = 0;
        // The region starts empty (minimum past the frame, maximum at -1) and grows to the
        // bounding box of the differing pixels, which is printed inclusive.
        int x0 = gfx::kFrameWidth, y0 = gfx::kFrameHeight, x1 = -1, y1 = -1;
        if (usable) {
            for (int y = 0; y < gfx::kFrameHeight; ++y) {
                for (int x = 0; x < gfx::kFrameWidth; ++x) {
                    if (port.at(x, y) ==
                        picture->pixels[static_cast<std::size_t>(y) * gfx::kFrameWidth +
                                        static_cast<std::size_t>(x)]) {
                        continue;
                    }
                    ++count;
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
            }
            // Only equal frames are counted, so the count printed on a difference covers the
            // frames before it.
            if (count == 0) {
                ++equalFrames;
                return std::nullopt;
            }
        }
        std::printf("%s: FRAME DIFFERS at step %ld (frame %ld) after %ld equal frames\n", name,
                    step, frame, equalFrames);
        if (usable) {
            const fs::path saved = outputFolder / numbered("step_%05ld_port.png", step);
            // For step 42 this saves step_00042_port.png with the state's current palette, so it
            // can be set beside the recorded picture.
            savePortFrame(saved, port, simulation.state().palette_current);
            std::printf("  frame: %ld pixels differ in (%d,%d)-(%d,%d); port frame saved to %s\n",
                        count, x0, y0, x1, y1, base::genericText(saved).c_str());
        }
        return kTraceDiverged;
    }
};

}  // namespace

// The mark goes to the page drawPage selects before the command is applied, so a room or panel
// counts for the page it is drawn into.
void TracePages::apply(const sim::DrawCommand& command) {
    const auto page = static_cast<std::size_t>(renderer.drawPage & 1);
    if (command.kind == sim::kDrawRoom) marks[page] |= kRoomMark;
    if (command.kind == sim::kDrawPanel) marks[page] |= kPanelMark;
    gfx::applyCommand(renderer, command);
}

// The shown page is the one not being drawn. Nothing here clears marks, so a page that is complete
// stays complete.
bool TracePages::shownComplete() const {
    return marks[static_cast<std::size_t>(1 - (renderer.drawPage & 1))] == (kRoomMark | kPanelMark);
}

void saveBubblePictures(TracePages& pages, sim::Simulation& simulation, const fs::path& folder,
                        long& counter) {
    // Takes every command issued since the last call; each is applied exactly once, whether or not
    // it is a bubble.
    const std::vector<sim::DrawCommand> commands = simulation.takeDrawCommands();
    for (std::size_t i = 0; i < commands.size(); ++i) {
        pages.apply(commands[i]);
        if (commands[i].kind != sim::kDrawBubble) continue;
        const sim::DrawCommand& bubble = commands[i];
        // The bubble is shown over the page the step finishes, so that page is drawn first.
        while (i + 1 < commands.size()) {
            // Advances i up to and including the next flip, so the outer loop resumes after it;
            // without a flip the rest of the batch is applied.
            pages.apply(commands[++i]);
            if (commands[i].kind == sim::kDrawFlip) break;
        }
        gfx::IndexedFrame frame{};
        // The picture is composed from the bubble's own snapshot when it carries one; otherwise it
        // uses the state after the whole batch.
        gfx::composeFrame(pages.renderer, bubble.snapshot ? *bubble.snapshot : simulation.state(),
                          frame);
        gfx::drawBubble(pages.renderer, frame, bubble);
        // The colours come from the graphics set's palette, not from the state.
        const std::vector<gfx::Rgb8> colours =
            gfx::paletteRgbList(pages.renderer.graphics->palette);
        // The counter rises by one per bubble, giving bubble_000.png, bubble_001.png and so on.
        gfx::saveIndexedPng(folder / numbered("bubble_%03ld.png", counter++), frame.pixels,
                            gfx::kFrameWidth, gfx::kFrameHeight, colours);
    }
}

int compareTrace(const GameData& data, const sim::ScriptBlocks& blocks, const fs::path& directory,
                 const TraceOptions& options, const gfx::GraphicsSet* graphics) {
    // A trace that cannot be read, or that has no start row, is kTraceUnusable.
    std::optional<Trace> trace = readTrace(directory);
    if (!trace) return kTraceUnusable;
    const std::vector<TraceRow>& rows = trace->rows;
    const char* name = trace->name.c_str();

    // The start row is searched for a new game too: the summary names its step, and a trace
    // without one is no trace to compare against.
    const std::optional<std::size_t> found = findStartRow(rows, options.fromStep);
    if (!found) {
        base::logMessage(base::kError, "%s: no starting step in the trace",
                         base::genericText(directory).c_str());
        return kTraceUnusable;
    }
    const std::size_t startRow = *found;

    sim::Simulation simulation(data.world, gfx::collisionAttributes(data.tiles), data.palette,
                               blocks);
    Run run(name, simulation);
    // Without graphics run.pages stays empty, which turns off both the frame comparison and the
    // bubble pictures.
    if (graphics != nullptr) run.pages.emplace(*graphics, data.world);
    run.startStep = rows[startRow].step;

    Segment segment;
    std::size_t firstRow = 0;
    // With newGame the comparison starts at row 0 after startPlay; otherwise newGame prepares a
    // state that the start row's snapshot then overwrites.
    if (options.newGame) {
        simulation.startPlay();
    } else {
        simulation.newGame();
    }
    // Checked once before any row, since buildFieldTable would reject such a state on every row.
    if (const std::string problem = tableProblem(simulation.state()); !problem.empty()) {
        base::logMessage(base::kError, "%s: %s", name, problem.c_str());
        return kTraceUnusable;
    }
    // When resuming, the start row's recorded state is imported and restored, and the draw page
    // follows its back page. Only the second half of that row is run here, and the loop begins
    // with the next row.
    if (!options.newGame) {
        if (!trace->snapshots.read(startRow, segment)) {
            std::printf("%s: cannot start from step %zu: %s\n", name, startRow, "no snapshot");
            return kTraceUnusable;
        }
        const ImportResult imported = importSnapshot(segment, blocks, simulation.state());
        if (const auto* error = std::get_if<std::string>(&imported)) {
            std::printf("%s: cannot start from step %zu: %s\n", name, startRow, error->c_str());
            return kTraceUnusable;
        }
        simulation.restore(std::get<sim::GameState>(imported));
        if (run.pages) run.pages->renderer.drawPage = simulation.state().back_page & 1;
        if (!sim::TickHalves::second(simulation)) {
            return run.stopped("after", run.startStep, simulation.stopReason(), true);
        }
        run.handOver();
        firstRow = startRow + 1;
    }

    const std::vector<Poke>& pokes = trace->run.pokes;
    // Each poke is applied at most once, at the first compared row whose frame has reached the
    // poke's frame.
    std::vector<bool> poked(pokes.size(), false);
    bool ended = false;
    for (std::size_t i = firstRow; i < rows.size(); ++i) {
        const TraceRow& row = rows[i];
        const long step = row.step;
        const long frame = row.frame;
        if (row.room.value_or(0) > 74) break;  // the recording left the game

        // Rows without a recorded input read run with input 0.
        const int held = row.heldRead.value_or(0);
        const std::uint8_t roomBefore = simulation.state().room;
        // Read before the first half, since the tick may clear the pending entry or change the
        // room.
        const bool fresh = simulation.state().room_entry_pending != 0;
        if (!sim::TickHalves::first(simulation, static_cast<sim::InputStep>(held))) {
            return run.stopped("at", step, simulation.stopReason(), true);
        }
        run.handOver();
        // Frames are compared between the halves, after the first half's draw commands, and only
        // once the shown page has both a room and a panel.
        if (run.pages && run.pages->shownComplete()) {
            if (const auto verdict = run.compareFrame(directory, step, frame)) return *verdict;
        }

        // Every row after the start needs its own snapshot. The state is compared with it after
        // the first half, and before the pokes and the second half.
        if (!trace->snapshots.read(i, segment)) {
            base::logMessage(base::kError, "%s: no snapshot for row %zu", name, i);
            return kTraceUnusable;
        }
        const sim::GameState& state = simulation.state();
        const FieldTable table = buildFieldTable(state, segment, blocks);
        if (!table.fault.empty()) {
            base::logMessage(base::kError, "%s: row %zu: %s", name, i, table.fault.c_str());
            return kTraceUnusable;
        }
        std::vector<FieldEntry> differences;
        // Whether the simulation read input this step must match whether the row recorded a read,
        // shown as 1 or 0.
        if (simulation.inputRead() != row.heldRead.has_value()) {
            differences.push_back({"input read",
                                   {simulation.inputRead() ? 1 : 0},
                                   {row.heldRead.has_value() ? 1 : 0}});
        }
        for (const FieldEntry& entry : table.entries) {
            if (entry.port != entry.original) differences.push_back(entry);
        }
        if (options.verbose) {
            std::printf("step %ld: room %d x %d y %d vy %d state %d frame %d energy %d\n", step,
                        state.room, state.x, state.y, state.vy, state.pstate, state.pframe,
                        state.energy);
        }
        if (!differences.empty()) {
            std::printf("%s: DIVERGED at step %ld (frame %ld), held %d:\n", name, step, frame,
                        held);
            for (const FieldEntry& d : differences) {
                std::printf("  %s\n", describeDifference(d).c_str());
            }
            return kTraceDiverged;
        }
        ++run.equalSteps;

        // Pokes come after the comparison, so they change only what the next row compares.
        for (std::size_t p = 0; p < pokes.size(); ++p) {
            if (poked[p] || pokes[p].frame > frame) continue;
            poked[p] = true;
            if (const auto error = applyPoke(pokes[p], simulation.state())) {
                return run.stopped("at", step, *error, false);
            }
        }
        // Room entries feed only the summary.
        if (fresh || simulation.state().room != roomBefore) ++run.roomEntries;

        if (!sim::TickHalves::second(simulation)) {
            return run.stopped("after", step, simulation.stopReason(), true);
        }
        run.handOver();

        // An end_state of 2 counts as the ending and any other non-zero value as game_over. The
        // trace must list that very outcome after this same step.
        const std::int32_t end = simulation.state().end_state;
        if (end != 0) {
            const char* text = end == 2 ? "ending" : "game_over";
            const bool expected = std::any_of(
                trace->run.outcomes.begin(), trace->run.outcomes.end(),
                [&](const TraceOutcome& o) { return o.afterStep == step && o.outcome == text; });
            if (!expected) {
                std::printf("%s: DIVERGED after step %ld: port %s, original continues or differs\n",
                            name, step, text);
                return kTraceDiverged;
            }
            std::printf("%s: outcome after step %ld matches: %s\n", name, step, text);
            ended = true;
            break;
        }
    }

    // A trace with outcomes whose rows ran out, or reached a room above 74, without the port
    // ending the game counts as diverged.
    if (!trace->run.outcomes.empty() && !ended) {
        std::printf("%s: DIVERGED: the original ended the game but the port did not\n", name);
        return kTraceDiverged;
    }
    // With graphics the summary line is finished with the count of frames found equal.
    if (run.pages) {
        run.summary("");
        std::printf(", %ld frames pixel for pixel\n", run.equalFrames);
    } else {
        run.summary("\n");
    }
    return kTraceMatches;
}

}  // namespace app

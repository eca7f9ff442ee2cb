/*
 * Lists every speech bubble a recorded play-through shows. The step file is replayed on a fresh
 * simulation one step at a time. After each step, the bubble draw commands are formatted as one
 * JSON-style line each, tagged with that step's index. The whole listing is built in memory and
 * written with a single replaceFile call at the end.
 */
#include "app/tools/bubble_listing.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "app/tools/step_file.h"
#include "base/asset_store.h"
#include "base/log.h"
#include "base/replace_file.h"
#include "sim/script_blocks.h"
#include "sim/simulation.h"

namespace app {

std::string escapeBubbleText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char code[8];
            // The escape is six characters plus the terminator, so the 8-byte buffer always holds
            // it.
            std::snprintf(code, sizeof code, "\\u%04x", byte);
            out += code;
        } else {
            out += c;
        }
    }
    return out;
}

std::string bubbleLine(std::size_t step, const sim::DrawCommand& bubble) {
    char head[128];
    std::snprintf(head, sizeof head, "{\"step\": %zu, \"x\": %d, \"y\": %d, \"tail\": %d, ", step,
                  bubble.p1, bubble.p2, static_cast<std::int32_t>(bubble.p3));
    return head + std::string("\"text\": \"") + escapeBubbleText(bubble.text) + "\"}\n";
}

int listBubbles(const GameData& data, const std::filesystem::path& stepsPath,
                const std::filesystem::path& outPath) {
    const sim::ScriptBlocks blocks = sim::loadScriptBlocks(data.world);
    const std::optional<StepLog> steps = readStepFile(stepsPath);
    // Both loads are finished before the simulation is built; if either fails, the result is 1 and
    // nothing is written.
    if (!blocks.ok || !steps) return 1;

    sim::Simulation simulation(data.world, gfx::collisionAttributes(data.tiles), data.palette,
                               blocks);
    simulation.startPlay();

    // Parent folders are not created: the listing goes next to what the developer names. A
    // missing folder is found before the play-through is run, not after.
    const std::filesystem::path folder = outPath.parent_path();
    std::error_code error;
    if (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
        base::logMessage(base::kError, "cannot write %s", base::genericText(outPath).c_str());
        return 1;
    }
    std::string out;
    int count = 0;
    std::vector<sim::DrawCommand> commands;
    // The scan runs after every tick, so each bubble is tagged with the index of the step that
    // drew it; other draw kinds are skipped.
    const auto scan = [&](std::size_t step) {
        simulation.takeDrawCommands(commands);
        for (const sim::DrawCommand& c : commands) {
            if (c.kind != sim::kDrawBubble) continue;
            out += bubbleLine(step, c);
            ++count;
        }
    };
    for (std::size_t i = 0; i < steps->size(); ++i) {
        simulation.tick((*steps)[i]);
        scan(i);
        // The step that ends the game or stops the simulation is scanned before the loop breaks,
        // so its bubbles are still listed.
        if (!simulation.stopReason().empty() || simulation.state().end_state != 0) break;
    }
    // The file is written only after the whole play-through has run; a failed write returns 1 with
    // no count logged.
    if (!base::replaceFile(outPath, out)) return 1;
    base::logMessage(base::kInfo, "%d bubbles -> %s", count, base::genericText(outPath).c_str());
    return 0;
}

}  // namespace app

// Any bytes as a trace: the rows of state.jsonl and run.json are read or refused with one message,
// and a recorded snapshot changed anywhere is imported or refused, never a crash or a read outside
// the segment. What imports exports back to the same state and runs in the simulation.
// Input: state.jsonl text, a zero byte, run.json text, a zero byte, then changes to the snapshot of
// a new game, three bytes each: address (little-endian, taken modulo the segment size) and value.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <variant>

#include "app/play/game_data.h"
#include "app/tools/trace_fields.h"
#include "app/tools/trace_reader.h"
#include "app/tools/trace_snapshot.h"
#include "base/asset_store.h"
#include "sim/simulation.h"

namespace {

constexpr int kTicks = 20;

struct Game {
    Game() {
        data = *app::loadGameData(base::kEmbeddedRoot);
        data.world.actors.resize(std::min<std::size_t>(data.world.actors.size(), 9));
        blocks = sim::loadScriptBlocks(data.world);
        simulation.emplace(data.world, gfx::collisionAttributes(data.tiles), data.palette, blocks);
        simulation->newGame();
        shape = simulation->state();
        snapshot = *app::exportSnapshot(shape, blocks);
    }
    app::GameData data;
    sim::ScriptBlocks blocks;
    std::optional<sim::Simulation> simulation;
    sim::GameState shape;
    app::Segment snapshot;
};

Game& game() {
    static Game g;
    return g;
}

std::string_view section(const std::uint8_t*& at, const std::uint8_t* end) {
    const std::uint8_t* split = std::find(at, end, std::uint8_t{0});
    const std::string_view text(reinterpret_cast<const char*>(at),
                                static_cast<std::size_t>(split - at));
    at = split == end ? end : split + 1;
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Game& g = game();
    const std::uint8_t* at = data;
    const std::uint8_t* end = data + size;
    const std::string_view state = section(at, end);
    const std::string_view run = section(at, end);

    const auto rows = app::parseStateLines(state);
    if (const auto* list = std::get_if<std::vector<app::TraceRow>>(&rows)) {
        if (list->size() > app::kMaxTraceRows) std::abort();
        app::findStartRow(*list, -1);
    }
    const auto notes = app::parseRunJson(run);

    app::Segment segment = g.snapshot;
    for (; end - at >= 3; at += 3) {
        const std::size_t address = (at[0] | (at[1] << 8)) % app::kSegmentSize;
        segment[address] = at[2];
    }
    const app::ImportResult imported = app::importSnapshot(segment, g.blocks, g.shape);
    const auto* start = std::get_if<sim::GameState>(&imported);
    if (start == nullptr) return 0;
    const app::FieldTable table = app::buildFieldTable(*start, segment, g.blocks);
    if (!table.fault.empty()) std::abort();
    const std::optional<app::Segment> again = app::exportSnapshot(*start, g.blocks);
    if (!again) std::abort();
    const app::ImportResult reimported = app::importSnapshot(*again, g.blocks, g.shape);
    if (!std::holds_alternative<sim::GameState>(reimported) ||
        std::get<sim::GameState>(reimported) != *start) {
        std::abort();
    }

    // One simulation for all runs: a restore puts it back whatever the last run left.
    sim::Simulation& simulation = *g.simulation;
    simulation.restore(*start);
    if (const auto* trace = std::get_if<app::TraceRun>(&notes)) {
        for (const app::Poke& poke : trace->pokes) {
            const sim::GameState before = simulation.state();
            if (app::applyPoke(poke, simulation.state()) && simulation.state() != before) {
                std::abort();  // a refused poke changes nothing
            }
        }
    }
    for (int tick = 0; tick < kTicks; ++tick) {
        if (!simulation.tick(static_cast<sim::InputStep>(tick * 7))) break;
        simulation.takeDrawCommands();
    }
    simulation.takeDrawCommands();
    return 0;
}

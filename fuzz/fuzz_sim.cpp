// The simulation on any world that loads and links, played with any inputs: a bad world may only
// stop it (a NotModelled stop reason), never crash it.
// Input: the bytes of the world document, then a zero byte and the input bytes of the ticks,
// used in turn (none: no input at all).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "sim/draw_command.h"
#include "sim/script_blocks.h"
#include "sim/simulation.h"
#include "sim/tile_attributes.h"
#include "world/world.h"

namespace {

constexpr int kTicks = 400;

// A tile set of 1024 tiles whose first 912 carry attributes that vary from tile to tile, so that
// arbitrary rooms have floors, walls, steps and sinking ground.
const sim::TileAttributes& tileAttributes() {
    static const sim::TileAttributes attributes = [] {
        sim::TileAttributes a(912);
        for (std::size_t n = 0; n < a.size(); ++n) {
            for (std::size_t q = 0; q < 4; ++q) {
                a[n][q] = static_cast<std::uint8_t>((n >> (2 * q)) & 3);
            }
        }
        return a;
    }();
    return attributes;
}

sim::PaletteBytes palette() {
    sim::PaletteBytes p{};
    for (std::size_t i = 0; i < p.size(); ++i) p[i] = static_cast<std::uint8_t>((i * 11) % 64);
    return p;
}

// What the simulation promises about the commands it appends.
void checkCommands(const std::vector<sim::DrawCommand>& commands) {
    for (const auto& c : commands) {
        if (c.kind < sim::kDrawRoom || c.kind > sim::kDrawFlip) std::abort();
        if (c.kind == sim::kDrawTile && (c.p2 < 0 || c.p2 > 38 || c.p3 > 18)) std::abort();
        if ((c.kind == sim::kDrawBubble || c.kind == sim::kDrawSnapshot) && !c.snapshot) {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::uint8_t* end = data + size;
    const std::uint8_t* split = std::find(data, end, std::uint8_t{0});
    const std::string_view text(reinterpret_cast<const char*>(data),
                                static_cast<std::size_t>(split - data));
    const std::vector<std::uint8_t> inputs(split == end ? end : split + 1, end);

    const auto world = world::parseWorld(text, "fuzz.json");
    if (!world) return 0;
    sim::ScriptBlocks blocks = sim::loadScriptBlocks(*world);
    if (!blocks.ok) return 0;
    const sim::PaletteBytes gamePalette = palette();
    sim::Simulation simulation(*world, tileAttributes(), gamePalette, std::move(blocks));
    simulation.newGame();

    std::vector<sim::DrawCommand> commands;
    for (int tick = 0; tick < kTicks; ++tick) {
        const std::uint8_t held =
            inputs.empty() ? 0 : inputs[static_cast<std::size_t>(tick) % inputs.size()];
        // The assistance bits reach the tick too, so that runs go further.
        const bool running = simulation.tick(held);
        simulation.takeDrawCommands(commands);
        checkCommands(commands);
        if (!running) {
            if (simulation.stopReason().empty()) std::abort();
            break;
        }
        if (simulation.state().end_state != 0) break;
    }
    return 0;
}

#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace gfx {

// Where the shades overlay goes for one player frame.
struct ShadesEntry {
    std::int32_t dx = 0, dy = 0, frame = 0;
};

// Small tables the DOS game kept in its data segment.
struct DrawTables {
    std::int32_t firstPlayerFrame = 26;
    std::vector<std::int32_t> glueonFrames;  // for player frames from firstPlayerFrame on
    std::vector<ShadesEntry> shadesEntries;  // by player frame
    // Per plane 0..3: the rope's bit patterns [a0, a1, b0, b1] of its two byte columns.
    std::array<std::array<std::int32_t, 4>, 4> ropePlanes{};
    std::vector<std::int32_t> energyColumns;      // plane mask per 8-pixel column of the bar
    std::array<std::int32_t, 8> energyPartial{};  // partly filled column by (energy - 1) mod 8
};

// Reads "draw_tables.json" from the graphics folder; one message and nothing on failure.
std::optional<DrawTables> loadDrawTables(const std::filesystem::path& folder);

}  // namespace gfx

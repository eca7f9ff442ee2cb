#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "gfx/core/picture.h"

namespace gfx {

// A 48-byte palette wherever it is kept: a DacPalette or the game state's palette arrays.
using PaletteView = std::span<const std::uint8_t, 48>;
using PaletteSpan = std::span<std::uint8_t, 48>;

// Where a data root keeps the game's palette and the graphics (relative to the root).
inline constexpr const char* kGamePalettePath = "assets/palettes/vga.json";
inline constexpr const char* kGraphicsFolder = "assets/graphics";

// Reads "dac6" (16 entries of red, green, blue) from a palette document; nothing else of the
// document is looked at.
std::optional<DacPalette> loadPalette(const std::filesystem::path& path);

// A 6-bit DAC value as an 8-bit colour component.
constexpr std::uint8_t dacToRgb8(std::uint8_t v) {
    return static_cast<std::uint8_t>((v * 255 + 31) / 63);
}

// The 16 colours as 8-bit RGB, in entry order.
std::vector<Rgb8> paletteRgbList(PaletteView palette);

// 320 x 200 opaque pixels; each frame value shows the colour of its low four bits.
RgbaPicture frameToRgba(const IndexedFrame& frame, PaletteView palette);

// Moves every byte of current one unit towards target; true when anything changed.
bool fadeStep(PaletteSpan current, PaletteView target);
// Up to four fadeStep calls; false (and nothing changed) when current already equals target.
bool fadeTowards(PaletteSpan current, PaletteView target);

// What the presentation remembers between calls of displayPalette; all zero at first.
struct DisplayPaletteState {
    DacPalette start{};
    DacPalette cachedTarget{};
    DacPalette previousCurrent{};
    bool active = false;
};

// The palette to show after a simulation step, from the game's palette target and current.
DacPalette displayPalette(DisplayPaletteState& state, PaletteView target, PaletteView current);

}  // namespace gfx

/*
 * Loads a 16-colour DAC palette from a JSON document, converts DAC values to 8-bit RGB for colour
 * lists and whole frames, and steps palettes towards a target for fades. displayPalette keeps
 * state between calls: it notices when the game's target changes, decides whether that change
 * starts a fade to or from black, and then shows that fade at twice the game's pace. The same
 * DisplayPaletteState has to be passed on every step for that comparison to work.
 */
#include "gfx/core/palette.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/asset_store.h"
#include "base/json_reader.h"
#include "base/log.h"

namespace gfx {

namespace {

using json = base::Json;

// One byte from a JSON number as the palette document stores it: booleans count as 0 and 1, a
// floating value is truncated, and every value wraps to its low eight bits.
std::optional<std::uint8_t> paletteByte(const json& value) {
    const auto byte = base::readNumber(value, base::JsonNumber::kWrappedByte);
    if (!byte) return std::nullopt;
    return static_cast<std::uint8_t>(*byte);
}

}  // namespace

std::optional<DacPalette> loadPalette(const std::filesystem::path& path) {
    std::optional<std::string> text = base::readText(path);
    if (!text) return std::nullopt;
    const std::string name = base::genericText(path);
    // A parse failure falls through to the shape check below instead of logging a message of its
    // own.
    const json doc = base::parseJson(*text).value_or(json());
    const auto dac6 = doc.is_object() ? doc.find("dac6") : doc.end();
    if (!doc.is_object() || dac6 == doc.end() || !dac6->is_array() || dac6->size() != 16) {
        base::logMessage(base::kError, "%s: expected 16 dac6 entries", name.c_str());
        return std::nullopt;
    }
    DacPalette palette{};
    for (std::size_t i = 0; i < 16; ++i) {
        const json& entry = (*dac6)[i];
        // Entries with more than three numbers are accepted; only the first three are read.
        if (!entry.is_array() || entry.size() < 3) {
            base::logMessage(base::kError, "%s: dac6 entry %zu is not three numbers", name.c_str(),
                             i);
            return std::nullopt;
        }
        for (std::size_t j = 0; j < 3; ++j) {
            std::optional<std::uint8_t> byte = paletteByte(entry[j]);
            if (!byte) {
                base::logMessage(base::kError, "%s: dac6 entry %zu is not three numbers",
                                 name.c_str(), i);
                return std::nullopt;
            }
            // Entry i fills bytes 3i to 3i + 2 as red, green and blue.
            palette[i * 3 + j] = *byte;
        }
    }
    return palette;
}

std::vector<Rgb8> paletteRgbList(PaletteView palette) {
    std::vector<Rgb8> colours(16);
    for (std::size_t i = 0; i < 16; ++i) {
        colours[i] = Rgb8{dacToRgb8(palette[i * 3]), dacToRgb8(palette[i * 3 + 1]),
                          dacToRgb8(palette[i * 3 + 2])};
    }
    return colours;
}

RgbaPicture frameToRgba(const IndexedFrame& frame, PaletteView palette) {
    std::uint32_t packed[16];
    for (std::size_t i = 0; i < 16; ++i) {
        // Each colour is packed once as opaque 0xFFRRGGBB, so the pixel loop is a table lookup;
        // e.g. DAC 63 gives (63 * 255 + 31) / 63 = 255 and DAC 32 gives 130.
        packed[i] = 0xFF000000u | std::uint32_t{dacToRgb8(palette[i * 3])} << 16 |
                    std::uint32_t{dacToRgb8(palette[i * 3 + 1])} << 8 |
                    std::uint32_t{dacToRgb8(palette[i * 3 + 2])};
    }
    RgbaPicture picture;
    picture.width = kFrameWidth;
    picture.height = kFrameHeight;
    picture.pixels.resize(frame.pixels.size());
    for (std::size_t i = 0; i < frame.pixels.size(); ++i) {
        // Only the low four bits index the table, so a frame value above 15 never reads past it.
        picture.pixels[i] = packed[frame.pixels[i] & 15];
    }
    return picture;
}

bool fadeStep(PaletteSpan current, PaletteView target) {
    bool changed = false;
    for (std::size_t i = 0; i < current.size(); ++i) {
        if (current[i] == target[i]) continue;
        // Each byte moves by exactly one, so bytes with a larger gap reach the target later than
        // others.
        current[i] = current[i] < target[i] ? current[i] + 1 : current[i] - 1;
        changed = true;
    }
    return changed;
}

bool fadeTowards(PaletteSpan current, PaletteView target) {
    // The first step is also the equality test; the three after it may find nothing left to
    // change.
    if (!fadeStep(current, target)) return false;
    for (int i = 0; i < 3; ++i) fadeStep(current, target);
    return true;
}

DacPalette displayPalette(DisplayPaletteState& state, PaletteView target, PaletteView current) {
    // The current palette of the last call, read before it is overwritten; it becomes the fade
    // start when the target changes.
    const DacPalette previous = state.previousCurrent;
    std::copy(current.begin(), current.end(), state.previousCurrent.begin());
    // Only a change of target decides anything; while the target stays the same, the choice made
    // on that change is kept.
    if (!std::equal(target.begin(), target.end(), state.cachedTarget.begin())) {
        std::copy(target.begin(), target.end(), state.cachedTarget.begin());
        const auto isZero = [](std::uint8_t v) { return v == 0; };
        // A current palette with every byte at 2 or below counts as black, so this is a fade in,
        // measured from an all-zero start.
        if (std::all_of(current.begin(), current.end(), [](std::uint8_t v) { return v <= 2; })) {
            state.active = true;
            state.start = DacPalette{};
        } else if (std::all_of(target.begin(), target.end(), isZero)) {
            state.active = true;
            state.start = previous;
        } else {
            state.active = false;
            state.start = previous;
        }
    }
    DacPalette shown{};
    // Once current reaches the target the fade stops and stays off until the target changes again.
    if (!state.active || std::equal(current.begin(), current.end(), target.begin())) {
        state.active = false;
        std::copy(current.begin(), current.end(), shown.begin());
        return shown;
    }
    // A fade to or from black is shown at double speed: twice the distance the game's palette has
    // covered since the fade began, stopped at the target.
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const int start = state.start[i];
        // e.g. a fade in from start 0 to target 40 shows 30 when the current byte is 15; at 25, v
        // is 50 and is cut to 40. A fade out from 40 to 0 shows 20 when the current byte is 30.
        const int v = 2 * current[i] - start;
        const int t = target[i];
        shown[i] = static_cast<std::uint8_t>(t < start ? std::max(v, t) : std::min(v, t));
    }
    return shown;
}

}  // namespace gfx

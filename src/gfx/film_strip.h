#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "gfx/bubble.h"
#include "gfx/core/picture.h"
#include "gfx/frame_renderer.h"
#include "gfx/graphics_set.h"
#include "gfx/sound_request.h"
#include "world/world.h"

namespace gfx {

inline constexpr int kStripWidth = 348;
inline constexpr int kStripHeight = 240;

// A 16 x 16 panel icon: colour numbers, -1 where transparent.
using StripIcon = std::array<std::int8_t, 16 * 16>;

// The decorative film strip in which the game frame is shown.
struct FilmStrip {
    const GraphicsSet* graphics = nullptr;
    const world::World* world = nullptr;
    RgbaPicture frame;                      // the strip during play, 348 x 240
    std::optional<RgbaPicture> titleFrame;  // drawn over the title where its alpha is not 0
    StripIcon lifeIcon{};
    StripIcon emptySlot{};
};

// Reads the strip pictures from the data root. Without a readable 348 x 240
// "frame_transparent.png" there is no film strip; without the title frame the strip is kept.
std::optional<FilmStrip> loadFilmStrip(const std::filesystem::path& dataRoot,
                                       const GraphicsSet& graphics, const world::World& world);

// The panel animation state kept between steps by the game.
struct FilmStripPanelState {
    double easedEnergy = 0.0;  // rises smoothly towards the panel's energy, drops at once
    std::array<std::int32_t, 3> lastSeen{-1, -1, -1};
    std::array<std::int32_t, 3> previous{-1, -1, -1};
    std::int32_t entering = -1;
    int slide = -1;  // -1 idle, else 0 to 17
};

// One object of the inventory strip at a horizontal offset within the strip.
struct StripEntry {
    std::int32_t graphic = -1;
    int offset = 0;
    bool operator==(const StripEntry&) const = default;
};

// Where the items stand at slide counter s: a new first item comes in from the left while the
// others move one slot right, the last one leaving the strip.
std::array<StripEntry, 4> slideList(const FilmStripPanelState& state);

// Everything presentPicture needs from the game.
struct PresentInput {
    const IndexedFrame* frame = nullptr;
    const DacPalette* shownPalette = nullptr;
    const PanelCache* panel = nullptr;  // the renderer's shown-page cache
    const FilmStripPanelState* panelState = nullptr;
    bool fullScreen = false;
    bool title = false;
    const BubbleMask* bubbleMask = nullptr;  // set while a bubble is open
    const std::vector<std::string>* messageLines = nullptr;
    const IndexedFrame* caption = nullptr;  // one line of text in rows 0 to 7
    // A line of the same kind under a full screen other than the title, when there is one.
    const IndexedFrame* screenCaption = nullptr;
    // A line of the same kind under the play window while playing.
    const IndexedFrame* playCaption = nullptr;
};

// The picture to show: 348 x 240 inside the strip, or the bare 320 x 200 frame without one.
RgbaPicture presentPicture(const PresentInput& input, const FilmStrip* strip);
// The same into `picture`, whose storage is reused when it has the size already.
void presentPicture(const PresentInput& input, const FilmStrip* strip, RgbaPicture& picture);

// The panel in the strip's own style, from a panel cache (energy already eased).
void drawFilmStripPanel(RgbaPicture& picture, const FilmStrip& strip, const PanelCache& cache,
                        const std::array<StripEntry, 4>* slide);

// Advances the panel animations by one step; the energy sounds go to `sounds`.
void updateFilmStripPanel(FilmStripPanelState& state, const PanelCache& shown, bool fullScreen,
                          int energyFull, std::vector<gfx::SoundRequest>& sounds);

// A glyph of the font in the graphics palette, optionally inverted; clipped to the picture.
void drawGlyphRgba(RgbaPicture& picture, const GraphicsSet& graphics, int code, int x, int y,
                   bool inverted);

// A framed black box in the middle of the play window with the lines centred in it.
void drawMessageBox(RgbaPicture& picture, const GraphicsSet& graphics,
                    const std::vector<std::string>& lines);

}  // namespace gfx

#include "gfx/film_strip.h"

#include <algorithm>

#include "base/asset_store.h"
#include "base/log.h"
#include "gfx/core/palette.h"
#include "gfx/core/png.h"

namespace gfx {

namespace {

constexpr const char* kStripFile = "assets/UI/frame_transparent.png";
constexpr const char* kTitleFile = "assets/UI/title_frame.png";
constexpr int kWindowX = 14;  // the play window in the strip: x 14..333, y 66..225
constexpr int kPlayShiftY = 26;
constexpr std::uint8_t kIconBackground = 10;

StripIcon makeIcon(const TileSet& tiles, std::uint16_t tile) {
    IndexedFrame scratch;
    scratch.pixels.fill(kIconBackground);
    drawTile(scratch, tiles, tile, 0, 0);
    StripIcon icon{};
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const std::uint8_t v = scratch.at(x, y);
            icon[static_cast<std::size_t>(y * 16 + x)] =
                v == kIconBackground ? std::int8_t{-1} : static_cast<std::int8_t>(v);
        }
    }
    return icon;
}

std::array<std::uint32_t, 16> packedColours(PaletteView palette) {
    std::array<std::uint32_t, 16> colours{};
    for (std::size_t i = 0; i < 16; ++i) {
        colours[i] = 0xFF000000u | static_cast<std::uint32_t>(dacToRgb8(palette[3 * i])) << 16 |
                     static_cast<std::uint32_t>(dacToRgb8(palette[3 * i + 1])) << 8 |
                     dacToRgb8(palette[3 * i + 2]);
    }
    return colours;
}

RgbaPicture blackPicture() {
    RgbaPicture picture;
    picture.width = kStripWidth;
    picture.height = kStripHeight;
    picture.pixels.assign(static_cast<std::size_t>(kStripWidth) * kStripHeight, 0xFF000000u);
    return picture;
}

// Frame rows [y0, y1) to (left + x, top + y) of the picture, in the given colours.
void putFrameRows(RgbaPicture& picture, const IndexedFrame& frame,
                  const std::array<std::uint32_t, 16>& colours, int left, int top, int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
        std::uint32_t* dst =
            picture.pixels.data() + static_cast<std::size_t>(top + y) * picture.width + left;
        const std::uint8_t* src = frame.pixels.data() + static_cast<std::size_t>(y) * kFrameWidth;
        for (int x = 0; x < kFrameWidth; ++x) dst[x] = colours[src[x] & 15];
    }
}

void putCaption(RgbaPicture& picture, const IndexedFrame& caption,
                const std::array<std::uint32_t, 16>& colours, int top) {
    for (int row = 0; row < 8; ++row) {
        for (int x = 0; x < kFrameWidth; ++x) {
            const int v = caption.at(x, row) & 15;
            if (v != 0) {
                picture.pixels[static_cast<std::size_t>(top + row) * picture.width + kWindowX + x] =
                    colours[static_cast<std::size_t>(v)];
            }
        }
    }
}

RgbaPicture screenComposition(const PresentInput& in,
                              const std::array<std::uint32_t, 16>& colours) {
    RgbaPicture picture = blackPicture();
    putFrameRows(picture, *in.frame, colours, kWindowX, 20, 0, kFrameHeight);
    return picture;
}

RgbaPicture titleComposition(const PresentInput& in, const FilmStrip& strip,
                             const std::array<std::uint32_t, 16>& colours) {
    if (!strip.titleFrame) {
        RgbaPicture picture = screenComposition(in, colours);
        if (in.caption) putCaption(picture, *in.caption, colours, 226);
        return picture;
    }
    RgbaPicture picture = blackPicture();
    putFrameRows(picture, *in.frame, colours, kWindowX, 14, 0, kFrameHeight);
    const std::vector<std::uint32_t>& over = strip.titleFrame->pixels;
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        if ((over[i] >> 24) != 0) picture.pixels[i] = over[i];
    }
    if (in.caption) putCaption(picture, *in.caption, colours, 207);
    return picture;
}

RgbaPicture playComposition(const PresentInput& in, const FilmStrip& strip,
                            const std::array<std::uint32_t, 16>& colours) {
    RgbaPicture picture = strip.frame;
    putFrameRows(picture, *in.frame, colours, kWindowX, kPlayShiftY, 40, kFrameHeight);

    if (in.panel && in.panel->valid) {
        PanelCache cache = *in.panel;
        if (in.panelState) {
            cache.energy =
                std::min(static_cast<std::int32_t>(in.panelState->easedEnergy), cache.energy);
        }
        std::array<StripEntry, 4> slide{};
        const bool sliding = in.panelState && in.panelState->slide >= 0;
        if (sliding) slide = slideList(*in.panelState);
        drawFilmStripPanel(picture, strip, cache, sliding ? &slide : nullptr);
    }

    // A speech bubble that reaches into the DOS panel rows stays visible over the strip.
    if (in.bubbleMask && !in.bubbleMask->empty()) {
        const BubbleMask& mask = *in.bubbleMask;
        for (int y = 0; y < 40; ++y) {
            const int py = kPlayShiftY + y;
            for (int x = 0; x < kFrameWidth; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * kFrameWidth + x;
                if (i < mask.size() && mask[i] != 0) {
                    picture.pixels[static_cast<std::size_t>(py) * picture.width + kWindowX + x] =
                        colours[in.frame->pixels[i] & 15];
                }
            }
        }
    }
    return picture;
}

}  // namespace

std::optional<FilmStrip> loadFilmStrip(const std::filesystem::path& dataRoot,
                                       const GraphicsSet& graphics, const world::World& world) {
    const std::filesystem::path stripPath = dataRoot / kStripFile;
    std::optional<RgbaPicture> frame = loadRgbaPng(stripPath);
    if (!frame) return std::nullopt;
    if (frame->width != kStripWidth || frame->height != kStripHeight) {
        base::logMessage(base::kError, "%s: %dx%d, expected %dx%d",
                         base::genericText(stripPath).c_str(), frame->width, frame->height,
                         kStripWidth, kStripHeight);
        return std::nullopt;
    }

    FilmStrip strip;
    strip.graphics = &graphics;
    strip.world = &world;
    strip.frame = std::move(*frame);
    strip.lifeIcon = makeIcon(graphics.tiles, kLifeTile);
    strip.emptySlot = makeIcon(graphics.tiles, kEmptyLifeTile);

    std::optional<RgbaPicture> title = loadRgbaPng(dataRoot / kTitleFile);
    if (title && title->width == kStripWidth && title->height == kStripHeight) {
        strip.titleFrame = std::move(*title);
    } else {
        base::logMessage(base::kError,
                         "assets/UI/title_frame.png missing or not %dx%d: the title without its "
                         "film strip",
                         kStripWidth, kStripHeight);
    }
    return strip;
}

RgbaPicture presentPicture(const PresentInput& in, const FilmStrip* strip) {
    if (strip == nullptr) return frameToRgba(*in.frame, *in.shownPalette);

    const std::array<std::uint32_t, 16> colours = packedColours(*in.shownPalette);
    RgbaPicture picture;
    if (in.fullScreen) {
        picture = in.title ? titleComposition(in, *strip, colours) : screenComposition(in, colours);
    } else {
        picture = playComposition(in, *strip, colours);
    }
    if (in.messageLines && !in.messageLines->empty()) {
        drawMessageBox(picture, *strip->graphics, *in.messageLines);
    }
    return picture;
}

}  // namespace gfx

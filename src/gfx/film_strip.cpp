/*
 * Turns an indexed game frame into the RGBA picture that is shown, either alone or set into a film
 * strip picture from the data folder. loadFilmStrip checks the strip and the optional title
 * picture against the strip size and builds two panel icons from tiles. presentPicture then picks
 * the play, title or full-screen composition; each maps only the low four bits of a frame index
 * through 16 colours packed from the shown palette. Message boxes are drawn last, over whichever
 * composition was chosen. The strip keeps pointers to the graphics and world it was loaded with,
 * so both must outlive it.
 */
#include "gfx/film_strip.h"

#include <algorithm>
#include <bit>
#include <cstring>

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
    // After drawTile, any pixel still equal to 10 becomes -1, meaning transparent. A tile pixel
    // whose own index is 10 is therefore transparent too.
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
        // Only the first 16 palette colours (48 bytes) are used, each made fully opaque.
        colours[i] = 0xFF000000u | static_cast<std::uint32_t>(dacToRgb8(palette[3 * i])) << 16 |
                     static_cast<std::uint32_t>(dacToRgb8(palette[3 * i + 1])) << 8 |
                     dacToRgb8(palette[3 * i + 2]);
    }
    return colours;
}

void blackPicture(RgbaPicture& picture) {
    picture.width = kStripWidth;
    picture.height = kStripHeight;
    picture.pixels.assign(static_cast<std::size_t>(kStripWidth) * kStripHeight, 0xFF000000u);
}

// A picture of the strip's size whose pixels are about to be written; its storage is kept when it
// has the size already.
void stripSized(RgbaPicture& picture) {
    picture.width = kStripWidth;
    picture.height = kStripHeight;
    // resize keeps old pixel values. putStripAround and putFrameRows then overwrite every pixel,
    // window rows 66 to 225 included.
    picture.pixels.resize(static_cast<std::size_t>(kStripWidth) * kStripHeight);
}

// Frame rows [y0, y1) to (left + x, top + y) of the picture, in the given colours. Two pixels are
// looked up at once, in a table of the 256 colour pairs.
void putFrameRows(RgbaPicture& picture, const IndexedFrame& frame,
                  const std::array<std::uint32_t, 16>& colours, int left, int top, int y0, int y1) {
    // The low nibble of the table index is the first pixel and the high nibble the second. Entry
    // 0x21 holds colour 1 in the low 32 bits and colour 2 in the high 32 bits.
    std::array<std::uint64_t, 256> pairs;
    for (std::size_t i = 0; i < 256; ++i) {
        pairs[i] = colours[i & 15] | std::uint64_t{colours[i >> 4]} << 32;
    }
    static_assert(kFrameWidth % 8 == 0);
    // Storing a 64-bit pair as two 32-bit pixels puts the low half first only on little-endian
    // machines.
    static_assert(std::endian::native == std::endian::little);
    for (int y = y0; y < y1; ++y) {
        std::uint32_t* dst =
            picture.pixels.data() + static_cast<std::size_t>(top + y) * picture.width + left;
        const std::uint8_t* src = frame.pixels.data() + static_cast<std::size_t>(y) * kFrameWidth;
        for (int x = 0; x < kFrameWidth; x += 8) {
            std::uint64_t eight;  // eight pixels, the first in the lowest byte
            std::memcpy(&eight, src + x, sizeof eight);
#pragma GCC unroll 4
            for (int k = 0; k < 8; k += 2) {
                // The low four bits of byte k and of byte k + 1.
                const std::uint64_t two =
                    pairs[((eight >> (8 * k)) & 0x0F) | ((eight >> (8 * k + 4)) & 0xF0)];
                std::memcpy(dst + x + k, &two, sizeof two);
            }
        }
    }
}

// The strip's pixels, except those of the play window rows [top, bottom), which are written over
// whole.
void putStripAround(RgbaPicture& picture, const RgbaPicture& strip, int top, int bottom) {
    constexpr auto kWidth = static_cast<std::size_t>(kStripWidth);
    const std::uint32_t* from = strip.pixels.data();
    std::uint32_t* to = picture.pixels.data();
    const auto rows = [&](int y0, int y1) {
        std::copy(from + y0 * kWidth, from + y1 * kWidth, to + y0 * kWidth);
    };
    rows(0, top);
    // On window rows only the strip's columns left of 14, and from 14 + kFrameWidth on, are
    // copied; the middle is left for the frame.
    constexpr std::size_t kRight = kWindowX + kFrameWidth;
    for (auto y = static_cast<std::size_t>(top); y < static_cast<std::size_t>(bottom); ++y) {
        std::copy(from + y * kWidth, from + y * kWidth + kWindowX, to + y * kWidth);
        std::copy(from + y * kWidth + kRight, from + (y + 1) * kWidth, to + y * kWidth + kRight);
    }
    rows(bottom, kStripHeight);
}

void putCaption(RgbaPicture& picture, const IndexedFrame& caption,
                const std::array<std::uint32_t, 16>& colours, int top) {
    for (int row = 0; row < 8; ++row) {
        for (int x = 0; x < kFrameWidth; ++x) {
            // Caption index 0 is transparent; other values use their low four bits.
            const int v = caption.at(x, row) & 15;
            if (v != 0) {
                picture.pixels[static_cast<std::size_t>(top + row) * picture.width + kWindowX + x] =
                    colours[static_cast<std::size_t>(v)];
            }
        }
    }
}

void screenComposition(const PresentInput& in, const std::array<std::uint32_t, 16>& colours,
                       RgbaPicture& picture) {
    blackPicture(picture);
    // The whole frame is placed on black, 20 rows down.
    putFrameRows(picture, *in.frame, colours, kWindowX, 20, 0, kFrameHeight);
}

void titleComposition(const PresentInput& in, const FilmStrip& strip,
                      const std::array<std::uint32_t, 16>& colours, RgbaPicture& picture) {
    // Without a title picture the title falls back to the full-screen layout, with the caption at
    // row 226.
    if (!strip.titleFrame) {
        screenComposition(in, colours, picture);
        if (in.caption) putCaption(picture, *in.caption, colours, 226);
        return;
    }
    blackPicture(picture);
    // The frame is placed 14 rows down. Every title pixel with non-zero alpha then replaces it
    // outright, with no blending.
    putFrameRows(picture, *in.frame, colours, kWindowX, 14, 0, kFrameHeight);
    const std::vector<std::uint32_t>& over = strip.titleFrame->pixels;
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        if ((over[i] >> 24) != 0) picture.pixels[i] = over[i];
    }
    if (in.caption) putCaption(picture, *in.caption, colours, 207);
}

void playComposition(const PresentInput& in, const FilmStrip& strip,
                     const std::array<std::uint32_t, 16>& colours, RgbaPicture& picture) {
    // The frame's rows 40 to 199 cover the window rows of the strip; its panel rows are not shown.
    constexpr int kFirstRow = 40;
    stripSized(picture);
    // Only frame rows 40 and on are drawn, landing at picture rows 66 and on. Everything outside
    // those window columns and rows comes from the strip picture.
    putStripAround(picture, strip.frame, kPlayShiftY + kFirstRow, kPlayShiftY + kFrameHeight);
    putFrameRows(picture, *in.frame, colours, kWindowX, kPlayShiftY, kFirstRow, kFrameHeight);
    // Centred in the strip's dark band under the window (rows 226 to 239).
    if (in.playCaption) putCaption(picture, *in.playCaption, colours, 229);

    if (in.panel && in.panel->valid) {
        // This copy lets the shown energy drop to the eased value without changing the caller's
        // cache; the eased value can only lower it, never raise it.
        PanelCache cache = *in.panel;
        if (in.panelState) {
            cache.energy =
                std::min(static_cast<std::int32_t>(in.panelState->easedEnergy), cache.energy);
        }
        std::array<StripEntry, 4> slide{};
        // A negative slide means none is running, and drawFilmStripPanel then gets a null list.
        const bool sliding = in.panelState && in.panelState->slide >= 0;
        if (sliding) slide = slideList(*in.panelState);
        drawFilmStripPanel(picture, strip, cache, sliding ? &slide : nullptr);
    }

    // A speech bubble that reaches into the DOS panel rows stays visible over the strip.
    if (in.bubbleMask && !in.bubbleMask->empty()) {
        const BubbleMask& mask = *in.bubbleMask;
        // Frame rows 0 to 39, otherwise left out, go to picture rows 26 to 65 wherever the mask is
        // non-zero. A short mask covers only the pixels it has.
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
}

}  // namespace

std::optional<FilmStrip> loadFilmStrip(const std::filesystem::path& dataRoot,
                                       const GraphicsSet& graphics, const world::World& world) {
    const std::filesystem::path stripPath = dataRoot / kStripFile;
    // loadRgbaPng has already logged when the file cannot be read or decoded.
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

    // The title picture is optional: a missing or wrongly sized one is logged, and the strip is
    // still returned.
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
    RgbaPicture picture;
    presentPicture(in, strip, picture);
    return picture;
}

void presentPicture(const PresentInput& in, const FilmStrip* strip, RgbaPicture& picture) {
    if (strip == nullptr) {
        // Without a strip, frameToRgba converts the frame with the whole shown palette, and no
        // message box is drawn.
        picture = frameToRgba(*in.frame, *in.shownPalette);
        return;
    }
    const std::array<std::uint32_t, 16> colours = packedColours(*in.shownPalette);
    // The play layout is chosen whenever fullScreen is false, whatever title says.
    if (!in.fullScreen) {
        playComposition(in, *strip, colours, picture);
    } else if (in.title) {
        titleComposition(in, *strip, colours, picture);
    } else {
        screenComposition(in, colours, picture);
        // In the black below the screen, where the title shows its caption without a title frame.
        if (in.screenCaption) putCaption(picture, *in.screenCaption, colours, 226);
    }
    if (in.messageLines && !in.messageLines->empty()) {
        drawMessageBox(picture, *strip->graphics, *in.messageLines);
    }
}

}  // namespace gfx

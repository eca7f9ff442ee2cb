/*
 * Software drawing for the pause menu onto 32-bit pictures whose top byte is alpha. blitPicture
 * copies picture pixels with alpha; tile repeats it, and the nine-slice, stripe and slider drawers
 * are built on it. fillRect, dimRect and drawMenuText write canvas pixels directly after clipping.
 * drawPageFrame and drawRow compose these into the panel and rows the page drawers use, and
 * makeThumbnail shrinks a picture by keeping each cell's most common opaque colour. Pixel access
 * itself is unchecked, so every caller clips first.
 */
#include "ui/menu_draw.h"

#include <algorithm>
#include <map>

namespace ui {

namespace {

// Row-major index with no bounds check; callers keep x and y inside the picture.
std::uint32_t& pixelAt(gfx::RgbaPicture& picture, std::int64_t x, std::int64_t y) {
    return picture.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                          static_cast<std::size_t>(x)];
}

std::uint32_t pixelAt(const gfx::RgbaPicture& picture, std::int64_t x, std::int64_t y) {
    return picture.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                          static_cast<std::size_t>(x)];
}

bool inside(const gfx::RgbaPicture& picture, std::int64_t x, std::int64_t y) {
    return x >= 0 && y >= 0 && x < picture.width && y < picture.height;
}

// Each of the three low bytes becomes (d * (255 - alpha) + s * alpha) / 255, and the result is
// opaque. For example, d 0, s 255 and alpha 128 give 128.
std::uint32_t blend(std::uint32_t destination, std::uint32_t source, std::uint32_t alpha) {
    std::uint32_t out = 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8) {
        const std::uint32_t d = (destination >> shift) & 0xFF;
        const std::uint32_t s = (source >> shift) & 0xFF;
        out |= ((d * (255 - alpha) + s * alpha) / 255) << shift;
    }
    return out;
}

// The part of the rectangle on the canvas, as [x0, x1) x [y0, y1) in 64 bits.
struct Span {
    std::int64_t x0, x1, y0, y1;
};

// The clamped edges can cross: a rectangle wholly left of the canvas, or one with a negative size,
// gives x1 <= x0, and the loops over the span then do nothing.
Span onCanvas(const gfx::RgbaPicture& canvas, Rect rect) {
    return {std::max<std::int64_t>(rect.x, 0),
            std::min<std::int64_t>(std::int64_t{rect.x} + rect.w, canvas.width),
            std::max<std::int64_t>(rect.y, 0),
            std::min<std::int64_t>(std::int64_t{rect.y} + rect.h, canvas.height)};
}

// The first copy of a pattern `period` long, repeated from `start`, that reaches past 0.
std::int64_t firstCopy(std::int64_t start, std::int64_t period) {
    // Skips the copies that end before 0. For example, start -10 with period 4 gives 8, which is
    // the copy at -2 that covers -2 to 1.
    return start >= 0 ? 0 : (-start) / period * period;
}

// Repeats the source rectangle over the destination rectangle, each copy cut at the end; only the
// copies that meet the canvas are drawn.
void tile(gfx::RgbaPicture& canvas, const gfx::RgbaPicture& picture, Rect source, Rect target) {
    // An empty source would never advance the loops below.
    if (source.w <= 0 || source.h <= 0) return;
    const std::int64_t endY =
        std::min<std::int64_t>(target.h, std::int64_t{canvas.height} - target.y);
    const std::int64_t endX =
        std::min<std::int64_t>(target.w, std::int64_t{canvas.width} - target.x);
    for (std::int64_t ty = firstCopy(target.y, source.h); ty < endY; ty += source.h) {
        for (std::int64_t tx = firstCopy(target.x, source.w); tx < endX; tx += source.w) {
            // The last copy in each direction is cut to what is left of the target: a 10-wide
            // target with a 4-wide source gets copies 4, 4 and 2 wide.
            const Rect part{source.x, source.y,
                            static_cast<int>(std::min<std::int64_t>(source.w, target.w - tx)),
                            static_cast<int>(std::min<std::int64_t>(source.h, target.h - ty))};
            blitPicture(canvas, picture, part, static_cast<int>(target.x + tx),
                        static_cast<int>(target.y + ty));
        }
    }
}

const gfx::RgbaPicture& fontPicture(const MenuArt& art, MenuFont font) {
    return font == MenuFont::kBig ? art.font : art.smallFont;
}

}  // namespace

void blitPicture(gfx::RgbaPicture& canvas, const gfx::RgbaPicture& picture, Rect source, int x,
                 int y) {
    // Only the part of the rectangle that lies in the source picture and lands on the canvas is
    // visited, in 64-bit arithmetic: a rectangle of any size costs at most the canvas.
    const std::int64_t row0 =
        std::max<std::int64_t>({0, -std::int64_t{source.y}, -std::int64_t{y}});
    const std::int64_t row1 = std::min<std::int64_t>(
        {source.h, std::int64_t{picture.height} - source.y, std::int64_t{canvas.height} - y});
    const std::int64_t column0 =
        std::max<std::int64_t>({0, -std::int64_t{source.x}, -std::int64_t{x}});
    const std::int64_t column1 = std::min<std::int64_t>(
        {source.w, std::int64_t{picture.width} - source.x, std::int64_t{canvas.width} - x});
    // Each bound keeps both the source index and the canvas index at or above 0 and below their
    // sizes. For example, source.y -3 starts at row 3, the source's first row.
    for (std::int64_t row = row0; row < row1; ++row) {
        for (std::int64_t column = column0; column < column1; ++column) {
            const std::uint32_t colour = pixelAt(picture, source.x + column, source.y + row);
            const std::uint32_t alpha = colour >> 24;
            // Fully transparent pixels leave the canvas alone and fully opaque ones replace it;
            // only partial alpha blends.
            if (alpha == 0) continue;
            std::uint32_t& target = pixelAt(canvas, x + column, y + row);
            target = alpha == 255 ? colour : blend(target, colour, alpha);
        }
    }
}

// Writes the colour, alpha included, with no blending.
void fillRect(gfx::RgbaPicture& canvas, Rect rect, std::uint32_t colour) {
    const Span s = onCanvas(canvas, rect);
    for (std::int64_t y = s.y0; y < s.y1; ++y) {
        for (std::int64_t x = s.x0; x < s.x1; ++x) pixelAt(canvas, x, y) = colour;
    }
}

void dimRect(gfx::RgbaPicture& canvas, Rect rect) {
    const Span s = onCanvas(canvas, rect);
    for (std::int64_t y = s.y0; y < s.y1; ++y) {
        for (std::int64_t x = s.x0; x < s.x1; ++x) {
            std::uint32_t& p = pixelAt(canvas, x, y);
            // Halves each colour byte, and the mask drops the bit each byte receives from the byte
            // above it. For example, 0xFF804020 becomes 0xFF402010.
            p = ((p >> 1) & 0x7F7F7Fu) | 0xFF000000u;
        }
    }
}

void drawNineSlice(gfx::RgbaPicture& canvas, const gfx::RgbaPicture& picture, int corner,
                   Rect rect) {
    // Beyond the picture's longer side a corner draws as that side does (the loader says so).
    const int k = std::clamp(corner, 0, std::max({picture.width, picture.height, 0}));
    // With a 12 x 12 picture and k 5, the middle strips are 2 wide. A 40 x 20 rectangle then has a
    // 30 x 10 inner area, tiled 15 copies across and 5 down.
    const int w = picture.width;
    const int h = picture.height;
    const int midW = w - 2 * k;
    const int midH = h - 2 * k;
    const int innerW = rect.w - 2 * k;
    const int innerH = rect.h - 2 * k;
    const int right = rect.x + rect.w - k;
    const int bottom = rect.y + rect.h - k;
    // Corners are drawn even when the rectangle is smaller than two corners, so they can overlap.
    // A middle strip of width or height 0 or less is skipped by tile.
    blitPicture(canvas, picture, {0, 0, k, k}, rect.x, rect.y);
    blitPicture(canvas, picture, {w - k, 0, k, k}, right, rect.y);
    blitPicture(canvas, picture, {0, h - k, k, k}, rect.x, bottom);
    blitPicture(canvas, picture, {w - k, h - k, k, k}, right, bottom);
    if (innerW > 0) {
        tile(canvas, picture, {k, 0, midW, k}, {rect.x + k, rect.y, innerW, k});
        tile(canvas, picture, {k, h - k, midW, k}, {rect.x + k, bottom, innerW, k});
    }
    if (innerH > 0) {
        tile(canvas, picture, {0, k, k, midH}, {rect.x, rect.y + k, k, innerH});
        tile(canvas, picture, {w - k, k, k, midH}, {right, rect.y + k, k, innerH});
    }
    if (innerW > 0 && innerH > 0) {
        tile(canvas, picture, {k, k, midW, midH}, {rect.x + k, rect.y + k, innerW, innerH});
    }
}

void drawStripe(gfx::RgbaPicture& canvas, const MenuArt& art, Rect rect) {
    // At most the stripe picture's own rows are tiled across, so a taller rectangle is left
    // undrawn below them.
    const int rows = std::min(rect.h, art.stripe.height);
    tile(canvas, art.stripe, {0, 0, art.stripe.width, rows}, {rect.x, rect.y, rect.w, rows});
}

void drawMenuText(gfx::RgbaPicture& canvas, const MenuArt& art, MenuFont font, int x, int y,
                  const std::string& text, std::uint32_t colour) {
    const gfx::RgbaPicture& picture = fontPicture(art, font);
    const bool big = font == MenuFont::kBig;
    const int cellW = big ? 8 : 4;
    const int cellH = big ? 8 : 6;
    const int glyphW = big ? 7 : 3;
    const int glyphH = big ? 7 : 5;
    // Glyphs sit in rows of 16 cells starting from character 32, and the cell count bounds which
    // characters draw. In the big font 'A' (65) is glyph 33, at 8, 16.
    const int cells = (picture.width / cellW) * (picture.height / cellH);
    for (std::size_t i = 0; i < text.size(); ++i) {
        int c = static_cast<unsigned char>(text[i]);
        // In the big font a zero is drawn with the O glyph, and in either font lowercase letters
        // are drawn with the capitals.
        if (big && c == '0') c = 'O';
        if ((!big || c < 128) && c >= 'a' && c <= 'z') c -= 'a' - 'A';
        // Space and control characters draw nothing but still take their cell, because the
        // position comes from the index.
        if (c <= 32) continue;
        const int g = c - 32;
        if (g >= cells) continue;
        const int sx = (g % 16) * cellW;
        const int sy = (g / 16) * cellH;
        for (int row = 0; row < glyphH; ++row) {
            for (int column = 0; column < glyphW; ++column) {
                if (!inside(picture, sx + column, sy + row)) continue;
                // Any glyph pixel with nonzero alpha is painted flat in the colour. Only the
                // glyph's width and height are read, so each cell's gap column and gap row are
                // never read.
                if ((pixelAt(picture, sx + column, sy + row) >> 24) == 0) continue;
                const int dx = x + static_cast<int>(i) * cellW + column;
                const int dy = y + row;
                if (inside(canvas, dx, dy)) pixelAt(canvas, dx, dy) = colour;
            }
        }
    }
}

int menuTextWidth(MenuFont font, const std::string& text) {
    if (text.empty()) return 0;
    // The last cell's trailing gap is not counted: "AB" in the big font is 15 wide, one full cell
    // plus a 7-wide glyph.
    return static_cast<int>(text.size()) * (font == MenuFont::kBig ? 8 : 4) - 1;
}

void drawSlider(gfx::RgbaPicture& canvas, const MenuArt& art, int x, int y, int value, bool music) {
    // The slider picture stacks three equal rows: the empty bar, then the sound-effects fill, then
    // the music fill, which is drawn over the bar from the left.
    const int rowH = art.slider.height / 3;
    const int sw = art.slider.width;
    blitPicture(canvas, art.slider, {0, 0, sw, rowH}, x, y);
    // With a 40-wide slider and 10 bars, value 5 lights 5 * 41 / 10 = 20 columns. Value 10 reaches
    // 41, which is cut to 40.
    const auto lit =
        value <= 0 || art.sliderBars <= 0
            ? 0
            : std::min<std::int64_t>(sw, std::int64_t{value} * (sw + 1) / art.sliderBars);
    blitPicture(canvas, art.slider, {0, rowH * (music ? 2 : 1), static_cast<int>(lit), rowH}, x, y);
}

gfx::RgbaPicture makeThumbnail(const gfx::RgbaPicture& picture, Rect source, int width,
                               int height) {
    gfx::RgbaPicture out;
    if (width <= 0 || height <= 0) return out;
    out.width = width;
    out.height = height;
    out.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                      0xFF000000u);
    // Each output pixel covers the source cell [x0, x1) x [y0, y1), scaled by source size over
    // thumbnail size, e.g. 10-wide cells when shrinking 320 to 32. Only fully opaque pixels inside
    // the picture are counted. A cell with none of them stays opaque black, as happens when the
    // thumbnail is wider than the source.
    std::map<std::uint32_t, int> counts;
    // Cell bounds in 64 bits: the products reach past 32 bits for a large thumbnail.
    for (int ty = 0; ty < height; ++ty) {
        const std::int64_t y0 = std::int64_t{source.h} * ty / height;
        const std::int64_t y1 = std::int64_t{source.h} * (ty + 1) / height;
        for (int tx = 0; tx < width; ++tx) {
            const std::int64_t x0 = std::int64_t{source.w} * tx / width;
            const std::int64_t x1 = std::int64_t{source.w} * (tx + 1) / width;
            counts.clear();
            for (std::int64_t y = y0; y < y1; ++y) {
                for (std::int64_t x = x0; x < x1; ++x) {
                    const std::int64_t px = source.x + x;
                    const std::int64_t py = source.y + y;
                    if (!inside(picture, px, py)) continue;
                    const std::uint32_t colour = pixelAt(picture, px, py);
                    if ((colour >> 24) != 0xFF) continue;
                    ++counts[colour];
                }
            }
            std::uint32_t best = 0xFF000000u;
            int bestCount = 0;
            // The map is ordered, so a tie keeps the numerically smallest colour.
            for (const auto& [colour, count] : counts) {
                if (count > bestCount) {
                    best = colour;
                    bestCount = count;
                }
            }
            pixelAt(out, tx, ty) = best;
        }
    }
    return out;
}

Rect drawPageFrame(gfx::RgbaPicture& canvas, const MenuArt& art, int width, int height,
                   const std::string& title, const std::string& hint) {
    const int a = width;
    const int b = height;
    // The panel is centred across the canvas and vertically over a 110-high band starting at 66.
    // It is raised if needed so its bottom, b + 50 below its top, is at most 238. When centring
    // would put the top above 2 and there is room, 2 is used instead. For b 44 the top is 99.
    const int x = (kMenuCanvasWidth - a) / 2;
    const int centred = (110 - b) / 2 + 66;
    int y = std::min(centred, 188 - b);
    if (centred < 2 && 188 - b >= 2) y = 2;
    // Layout from the panel's top: stripe at 4, title at 15, rule at 25, content at 30 for b rows,
    // rule at b + 34, hint at b + 38, all within a panel b + 50 high.
    drawNineSlice(canvas, art.panel, art.panelCorner, {x, y, a, b + 50});
    drawStripe(canvas, art, {x + 4, y + 4, a - 8, 7});
    drawMenuText(canvas, art, MenuFont::kBig, x + (a - menuTextWidth(MenuFont::kBig, title)) / 2,
                 y + 15, title, art.colour("white"));
    fillRect(canvas, {x + 7, y + 25, a - 14, 1}, art.colour("cyan"));
    fillRect(canvas, {x + 7, y + b + 34, a - 14, 1}, art.colour("cyan"));
    drawMenuText(canvas, art, MenuFont::kSmall, x + (a - menuTextWidth(MenuFont::kSmall, hint)) / 2,
                 y + b + 38, hint, art.colour("cyan"));
    return {x + 8, y + 30, a - 16, b};
}

void drawRow(gfx::RgbaPicture& canvas, const MenuArt& art, Rect rect, bool selected, bool enabled,
             const std::string& text, bool centred) {
    // A selected row is drawn in navy on the highlight, whether or not it is enabled.
    std::uint32_t colour = art.colour(enabled ? "white" : "grey");
    if (selected) {
        drawNineSlice(canvas, art.highlight, art.highlightCorner, {rect.x, rect.y, rect.w, 11});
        colour = art.colour("navy");
    }
    const int x =
        centred ? rect.x + (rect.w - menuTextWidth(MenuFont::kBig, text)) / 2 : rect.x + 4;
    drawMenuText(canvas, art, MenuFont::kBig, x, rect.y + 2, text, colour);
}

std::string wrapValue(const std::string& value) {
    return "< " + value + " >";
}

}  // namespace ui

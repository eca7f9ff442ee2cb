/*
 * Draws the film strip's own version of the game panel into an RGBA picture: inventory objects,
 * score digits, energy gauge, life icons and room name, all taken from a PanelCache rather than
 * from the indexed page. Each drawing packs the palette's sixteen colours once and writes through
 * a clipping helper, so pixels off the picture are dropped. updateFilmStripPanel runs once per
 * step: it eases the energy, queues energy sounds and starts or advances the inventory slide,
 * whose item offsets slideList computes for drawing.
 */
#include <algorithm>
#include <cmath>

#include "gfx/core/palette.h"
#include "gfx/film_strip.h"

namespace gfx {

namespace {

constexpr int kSlideSteps = 18;
constexpr int kGaugeLeft = 182;  // the strip's energy gauge: x 182..227, y 14..20
constexpr int kGaugeColumns = 46;
// The DOS game printed a zero digit with the letter O of the font.
constexpr int kGlyphLetterO = 47;

// The sixteen colours of a palette as packed pixels, made once for a whole drawing.
using Colours = std::array<std::uint32_t, 16>;

// Each entry takes three consecutive palette bytes; red, green and blue go to bits 16, 8 and 0
// under an opaque alpha.
Colours packedColours(const DacPalette& palette) {
    Colours colours{};
    for (std::size_t v = 0; v < 16; ++v) {
        const std::size_t i = v * 3;
        colours[v] = 0xFF000000u | static_cast<std::uint32_t>(dacToRgb8(palette[i])) << 16 |
                     static_cast<std::uint32_t>(dacToRgb8(palette[i + 1])) << 8 |
                     dacToRgb8(palette[i + 2]);
    }
    return colours;
}

// Only the low four bits choose the colour, so a value of 17 draws colour 1.
std::uint32_t packed(const Colours& colours, int v) {
    return colours[static_cast<std::size_t>(v & 15)];
}

void put(RgbaPicture& picture, int x, int y, std::uint32_t colour) {
    if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) return;
    picture.pixels[static_cast<std::size_t>(y) * picture.width + x] = colour;
}

// A glyph pixel of the font sheet, or -1 outside its picture.
int glyphPixel(const Sheet& font, int glyph, int x, int y) {
    const std::int64_t sx = sheetItemX(font, glyph) + x;
    const std::int64_t sy = sheetItemY(font, glyph) + y;
    if (sx < 0 || sy < 0 || sx >= font.picture.width || sy >= font.picture.height) return -1;
    return font.picture.pixels[static_cast<std::size_t>(sy) * font.picture.width + sx];
}

void drawGlyph(RgbaPicture& picture, const Sheet& font, const Colours& colours, int code, int x,
               int y, bool inverted) {
    // Control codes draw nothing. Other codes use glyph code - 32, so 'A' (65) is glyph 33, except
    // that '0' uses the letter O; codes past the font's count draw nothing.
    if (code < 32) return;
    const int glyph = code == '0' ? kGlyphLetterO : code - 32;
    if (glyph >= font.count) return;
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            int v = glyphPixel(font, glyph, c, r);
            if (v < 0 || v == kTransparent) continue;
            if (v > kTransparent) v -= 16;
            std::uint32_t colour = packed(colours, v);
            // Inversion flips the RGB bits and keeps alpha opaque, so black becomes white.
            if (inverted) colour = ~colour | 0xFF000000u;
            put(picture, x + c, y + r, colour);
        }
    }
}

// Energy clamped to 0..energyFull, scaled to 20 and plus one, capped at 20: with energyFull 46,
// energy 23 gives 11 and 46 gives 20. A non-positive energyFull returns 1 instead of dividing by
// zero.
int energyLevel(int v, int energyFull) {
    if (energyFull <= 0) return 1;
    return std::min(20, std::clamp(v, 0, energyFull) * 20 / energyFull + 1);
}

void drawInventoryStrip(RgbaPicture& picture, const GraphicsSet& g, const Colours& colours,
                        const std::array<StripEntry, 4>& entries, std::size_t count) {
    const Sheet& objects = g.objects;
    for (std::size_t e = 0; e < count; ++e) {
        const StripEntry& entry = entries[e];
        if (entry.graphic < 0 || entry.graphic >= objects.count) continue;
        const std::int64_t sx = sheetItemX(objects, entry.graphic);
        const std::int64_t sy = sheetItemY(objects, entry.graphic);
        for (int r = 0; r < 16; ++r) {
            for (int j = 0; j < 16; ++j) {
                const int o = entry.offset + j;
                // Only offsets -1..48 (picture x 7..56) are drawn; this window hides items as they
                // slide in or out.
                if (o < -1 || o > 48) continue;
                const std::int64_t px = sx + j;
                const std::int64_t py = sy + r;
                if (px >= objects.picture.width || py >= objects.picture.height) continue;
                int v = objects.picture
                            .pixels[static_cast<std::size_t>(py) * objects.picture.width + px];
                if (v == kTransparent) continue;
                if (v > kTransparent) v -= 16;
                put(picture, 8 + o, 17 + r, packed(colours, v));
            }
        }
    }
}

}  // namespace

std::array<StripEntry, 4> slideList(const FilmStripPanelState& state) {
    // Cubic ease-in-out of slide/18 as a 0..16 pixel shift. At slide 9, t and e are 0.5 and f is
    // 8, so the entering item sits at -8 and the older three at 8, 24 and 40. At slide 0 the
    // entering item is at -16, and only its last column is inside the window.
    const double t = static_cast<double>(state.slide) / kSlideSteps;
    const double e = t < 0.5 ? 4 * t * t * t : std::pow(2 * t - 2, 3) / 2 + 1;
    const int f = static_cast<int>(std::lround(e * 16));
    return {StripEntry{state.entering, f - 16}, StripEntry{state.previous[0], f},
            StripEntry{state.previous[1], f + 16}, StripEntry{state.previous[2], f + 32}};
}

void drawFilmStripPanel(RgbaPicture& picture, const FilmStrip& strip, const PanelCache& cache,
                        const std::array<StripEntry, 4>* slide) {
    const GraphicsSet& g = *strip.graphics;
    const Colours colours = packedColours(g.palette);
    if (slide) {
        drawInventoryStrip(picture, g, colours, *slide, slide->size());
    } else {
        const std::array<StripEntry, 4> entries{StripEntry{cache.inventory[0], 0},
                                                StripEntry{cache.inventory[1], 16},
                                                StripEntry{cache.inventory[2], 32}, StripEntry{}};
        drawInventoryStrip(picture, g, colours, entries, 3);
    }

    // The shown score is 0..127: a score of 250 shows 125, drawn as glyphs 17, 18 and 21, since
    // digit d is glyph d + 16.
    const int v = static_cast<int>(shownScore(static_cast<std::uint32_t>(cache.score)));
    const int digits[3] = {v / 100, (v - 100 * (v / 100)) / 10, v % 10};
    const std::uint32_t light = packed(colours, 1);
    const std::uint32_t dark = packed(colours, 15);
    for (int i = 0; i < 3; ++i) {
        const int glyph = digits[i] != 0 ? digits[i] + 16 : kGlyphLetterO;
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 8; ++c) {
                int p = glyph < g.font.count ? glyphPixel(g.font, glyph, c, r) : 0;
                // Pixels with bit 2 or 3 set take colour 1. All others, transparent or missing
                // ones included, take colour 15, so every digit cell is fully painted.
                if (p == kTransparent || p < 0) p = 0;
                put(picture, 117 + 8 * i + c, 22 + r, (p & 12) != 0 ? light : dark);
            }
        }
    }

    // Blacks out the gauge from the energy column on, so only the first `energy` columns of the
    // strip's own gauge show; a negative energy blanks all of it.
    for (int j = std::max(cache.energy, 0); j < kGaugeColumns; ++j) {
        for (int y = 14; y <= 20; ++y) put(picture, kGaugeLeft + j, y, 0xFF000000u);
    }

    for (int k = 0; k < 3; ++k) {
        // Slots below the lives count show the life icon and the rest the empty slot; -1 icon
        // pixels leave the picture untouched.
        const StripIcon& icon = k < cache.lives ? strip.lifeIcon : strip.emptySlot;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const int v = icon[static_cast<std::size_t>(y * 16 + x)];
                if (v >= 0) put(picture, 181 + 17 * k + x, 23 + y, packed(colours, v));
            }
        }
    }

    const world::World& world = *strip.world;
    if (cache.room >= 0 && static_cast<std::size_t>(cache.room) < world.rooms.size()) {
        const std::string& name = world.rooms[static_cast<std::size_t>(cache.room)].name;
        // Centred in 223 pixels from x 6: ten characters give (223 - 80) / 2 = 71, so x is 77.
        // From 28 characters on the half is not positive and the name starts at x 6.
        const std::int64_t half = (223 - 8 * static_cast<std::int64_t>(name.size())) / 2;
        int x = half > 0 ? static_cast<int>(half) + 6 : 6;
        // A long name runs off to the right; what lies past the picture is not looked at.
        for (std::size_t i = 0; i < name.size() && x < picture.width; ++i, x += 8) {
            const auto ch = static_cast<unsigned char>(name[i]);
            if (ch != ' ') drawGlyph(picture, g.font, colours, ch, x, 41, true);
        }
    }
}

void updateFilmStripPanel(FilmStripPanelState& state, const PanelCache& shown, bool fullScreen,
                          int energyFull, std::vector<gfx::SoundRequest>& sounds) {
    // On a full screen, or before the shown page has had a full panel redraw, nothing advances,
    // neither energy nor slide.
    if (fullScreen || !shown.valid) return;

    const double before = state.easedEnergy;
    const double target = shown.energy;
    // Energy rises by energyFull/140 per step but falls at once; with energyFull 46, a rise from 0
    // to 46 takes 140 steps.
    const double after = before < target
                             ? std::min(before + static_cast<double>(energyFull) / 140.0, target)
                             : target;
    state.easedEnergy = after;
    int level = energyLevel(static_cast<int>(before), energyFull);
    const int last = energyLevel(static_cast<int>(after), energyFull);
    // One sound per level crossed, carrying the level reached: a drop from full to empty queues
    // levels 19 down to 1.
    while (level != last) {
        level += level < last ? 1 : -1;
        sounds.push_back(gfx::SoundRequest{gfx::kEnergySound, level});
    }

    // The counter advances before the inventory check, so a slide started below is first drawn at
    // 0.
    if (state.slide >= 0 && ++state.slide >= kSlideSteps) state.slide = -1;

    if (shown.inventory != state.lastSeen) {
        const auto& last3 = state.lastSeen;
        // Only when the old first two now stand second and third does a new item slide in, with
        // the old three behind it; from empty, picking up x gives {x, -1, -1}, which matches. Any
        // other change shows the new list at once.
        if (shown.inventory[1] == last3[0] && shown.inventory[2] == last3[1]) {
            state.previous = state.lastSeen;
            state.entering = shown.inventory[0];
            state.slide = 0;
        } else {
            state.slide = -1;
        }
        state.lastSeen = shown.inventory;
    }
}

void drawGlyphRgba(RgbaPicture& picture, const GraphicsSet& graphics, int code, int x, int y,
                   bool inverted) {
    drawGlyph(picture, graphics.font, packedColours(graphics.palette), code, x, y, inverted);
}

void drawMessageBox(RgbaPicture& picture, const GraphicsSet& graphics,
                    const std::vector<std::string>& lines) {
    const Colours colours = packedColours(graphics.palette);
    std::size_t longest = 0;
    for (const std::string& line : lines) longest = std::max(longest, line.size());
    const int n = 8 * static_cast<int>(longest);
    const int h = 11 * static_cast<int>(lines.size());
    // The box is n+16 by h+11, centred in a 304 x 149 area at (14, 66). For "GAME" and "OVER!", n
    // is 40 and h 22, giving a 56 x 33 box at (146, 129).
    const int bx = (304 - n) / 2 + 14;
    const int by = (149 - h) / 2 + 66;
    for (int i = 0; i < h + 11; ++i) {
        for (int j = 0; j < n + 16; ++j) {
            // The white frame lies one pixel inside the edge, leaving a black outer border. With
            // no lines a 16 x 11 box is still drawn.
            const bool edge = j == 1 || i == 1 || j == n + 14 || i == h + 9;
            put(picture, bx + j, by + i, edge ? 0xFFFFFFFFu : 0xFF000000u);
        }
    }
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const std::string& line = lines[k];
        int x = bx + (n - 8 * static_cast<int>(line.size()) + 16) / 2;
        const int y = by + 7 + 11 * static_cast<int>(k);
        for (unsigned char ch : line) {
            if (ch != ' ') drawGlyph(picture, graphics.font, colours, ch, x, y, true);
            x += 8;
        }
    }
}

}  // namespace gfx

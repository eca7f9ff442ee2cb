#pragma once

#include <cstdint>
#include <string_view>

#include "gfx/core/picture.h"
#include "gfx/sheet.h"

namespace gfx {

enum class TextStyle : int {
    kPlain = 0,   // strokes and shades over the target; a glyph's background ORs in
    kPanel = 1,   // light strokes on black, the whole cell written
    kShadow = 2,  // light strokes only
};

// The style named in a text list: "panel", "shadow", anything else plain.
TextStyle textStyleByName(std::string_view name);

// Glyph number of a character code, or -1 for none: the game prints '0' as the letter O.
int glyphOf(unsigned char code, const Sheet& font);

// One line of 8 x 8 glyphs from character column col, pixel row y; every byte takes a column,
// also one without a glyph. Pixels outside the frame are skipped.
void drawText(IndexedFrame& frame, const Sheet& font, std::int64_t col, std::int64_t y,
              std::string_view text, TextStyle style);

}  // namespace gfx

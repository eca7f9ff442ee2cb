/*
 * Draws text of 8 x 8 glyphs from the font sheet into the frame, one byte per character cell.
 * glyphOf maps a code to a glyph (code - 32, '0' to the letter O, -1 below 32 or past the font's
 * count). drawText clips the run of characters to the frame's columns before touching any pixel,
 * then writes each glyph pixel by the chosen style.
 */
#include "gfx/text.h"

#include <algorithm>

namespace gfx {

namespace {
// The font's glyph for '0' is never used: the DOS game printed zeros with the letter O.
constexpr int kGlyphLetterO = 47;
}  // namespace

TextStyle textStyleByName(std::string_view name) {
    if (name == "panel") return TextStyle::kPanel;
    if (name == "shadow") return TextStyle::kShadow;
    return TextStyle::kPlain;
}

int glyphOf(unsigned char code, const Sheet& font) {
    int g = -1;
    if (code == '0') {
        g = kGlyphLetterO;
    } else if (code >= 32) {
        g = code - 32;
    }
    // For example 'A' (65) gives glyph 33, and control codes below 32 give none.
    return g >= 0 && g < font.count ? g : -1;
}

void drawText(IndexedFrame& frame, const Sheet& font, std::int64_t col, std::int64_t y,
              std::string_view text, TextStyle style) {
    const IndexedPicture& pic = font.picture;
    // Only the characters whose cells meet the frame's 40 columns are looked at, so a text of any
    // length costs at most 40 glyphs.
    constexpr std::int64_t kColumns = kFrameWidth / 8;
    const auto size = static_cast<std::int64_t>(text.size());
    // Nothing can show when the line lies wholly above, below or right of the frame, or ends left
    // of column 0, as with col -5 and a 5-byte text.
    if (y <= -8 || y >= kFrameHeight || col >= kColumns || col <= -size) return;
    // first skips the characters left of column 0 and end stops at column 40; with col -3, index 3
    // is drawn at column 0.
    const std::int64_t first = col < 0 ? -col : 0;
    const std::int64_t end = std::min(size, kColumns - col);
    col += first;
    for (std::int64_t index = first; index < end; ++index) {
        const auto ch = static_cast<unsigned char>(text[static_cast<std::size_t>(index)]);
        const int g = glyphOf(ch, font);
        const std::int64_t left = col * 8;
        ++col;
        // A character without a glyph still takes its column, because col has already moved on.
        if (g < 0) continue;
        const std::int64_t gx = sheetItemX(font, g);
        const std::int64_t gy = sheetItemY(font, g);
        for (int i = 0; i < 8; ++i) {
            const std::int64_t ty = y + i;
            const std::int64_t sy = gy + i;
            if (ty < 0 || ty >= kFrameHeight || sy < 0 || sy >= pic.height) continue;
            for (int j = 0; j < 8; ++j) {
                const std::int64_t tx = left + j;
                const std::int64_t sx = gx + j;
                if (tx < 0 || tx >= kFrameWidth || sx < 0 || sx >= pic.width) continue;
                const int s = pic.pixels[static_cast<std::size_t>(sy) * pic.width + sx];
                // Font values above 16 lose 16 and 16 itself reads as 0 before the style tests.
                const int v = s == 16 ? 0 : (s > 16 ? s - 16 : s);
                std::uint8_t& target =
                    frame.pixels[static_cast<std::size_t>(ty) * kFrameWidth + tx];
                switch (style) {
                    case TextStyle::kPlain:
                        // A pixel with any of bits 0-2 replaces the target; one without them ORs
                        // its value (0 or 8) into the target.
                        target = (v & 7) != 0 ? static_cast<std::uint8_t>(v)
                                              : static_cast<std::uint8_t>(v | target);
                        break;
                    case TextStyle::kPanel:
                        // Panel style writes every cell pixel: colour 1 on strokes, 15 elsewhere;
                        // shadow style writes only the strokes.
                        target = (v & 12) != 0 ? 1 : 15;
                        break;
                    case TextStyle::kShadow:
                        if ((v & 12) != 0) target = 1;
                        break;
                }
            }
        }
    }
}

}  // namespace gfx

#include "gfx/bubble.h"

#include <string>
#include <string_view>

#include "gfx/text.h"

namespace gfx {

namespace {

// Bubble pieces by character code of the font.
constexpr char kTopLeft = '"';
constexpr char kTop = '*';
constexpr char kTopRight = '#';
constexpr char kLeft = '-';
constexpr char kRight = '/';
constexpr char kBottomLeft = '$';
constexpr char kBottom = '+';
constexpr char kBottomRight = '%';

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

}  // namespace

void drawBubble(const FrameRenderer& renderer, IndexedFrame& frame,
                const sim::DrawCommand& command) {
    const Sheet& font = renderer.graphics->font;
    // A script may place a bubble anywhere in the 32-bit range: its rows are counted in 64 bits
    // and what falls outside the frame is clipped.
    const std::int64_t x = command.p1;
    const std::int64_t y = command.p2;
    const std::uint32_t tail = command.p3;
    const std::vector<std::string_view> lines = splitLines(command.text);
    const auto count = static_cast<std::int64_t>(lines.size());

    // The DOS game sized the top edge by the first line and the bottom edge by the last, so lines
    // of different lengths give a box with uneven sides.
    std::string top(1, kTopLeft);
    top.append(lines.front().size(), kTop);
    top += kTopRight;
    drawText(frame, font, x, y * 8, top, TextStyle::kPlain);

    for (std::int64_t k = 0; k < count; ++k) {
        std::string line(1, kLeft);
        line += lines[static_cast<std::size_t>(k)];
        line += kRight;
        drawText(frame, font, x, (y + 1 + k) * 8, line, TextStyle::kPlain);
    }

    std::string bottom(1, kBottomLeft);
    bottom.append(std::max<std::size_t>(lines.back().size(), 1), kBottom);
    bottom += kBottomRight;
    const std::int64_t bottomRow = (y + 1 + count) * 8;
    drawText(frame, font, x, bottomRow, bottom, TextStyle::kPlain);

    const char* tailPieces = (tail & 0x80) != 0 ? "&'" : "=<";
    drawText(frame, font, static_cast<int>(tail & 127), bottomRow + 7, tailPieces,
             TextStyle::kPlain);
}

BubbleMask bubbleMask(const FrameRenderer& renderer, const sim::DrawCommand& command) {
    // Drawn once over black and once over colour 15: a pixel the bubble leaves alone stays as
    // it was in both.
    IndexedFrame dark;
    IndexedFrame light;
    light.pixels.fill(15);
    drawBubble(renderer, dark, command);
    drawBubble(renderer, light, command);
    BubbleMask mask(dark.pixels.size());
    for (std::size_t i = 0; i < mask.size(); ++i) {
        mask[i] = dark.pixels[i] != 0 || light.pixels[i] != 15 ? 1 : 0;
    }
    return mask;
}

}  // namespace gfx

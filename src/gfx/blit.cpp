#include "gfx/blit.h"

#include <algorithm>

namespace gfx {

void blit(IndexedFrame& frame, const IndexedPicture& picture, int sx, int sy, int width, int height,
          int tx, int ty, int firstRow, int endRow, bool outline) {
    // Work out the one rectangle that is both inside the source picture and inside the allowed
    // target area, then run over it without further tests.
    const int rowLo = std::max(firstRow, 0);
    const int rowHi = std::min(endRow, kFrameHeight);
    int i0 = std::max({0, rowLo - ty, -sy});
    int i1 = std::min({height, rowHi - ty, picture.height - sy});
    int k0 = std::max({0, -tx, -sx});
    int k1 = std::min({width, kFrameWidth - tx, picture.width - sx});
    if (i0 >= i1 || k0 >= k1) return;

    for (int i = i0; i < i1; ++i) {
        const std::uint8_t* src =
            picture.pixels.data() + static_cast<std::size_t>(sy + i) * picture.width + sx;
        std::uint8_t* dst =
            frame.pixels.data() + static_cast<std::size_t>(ty + i) * kFrameWidth + tx;
        for (int k = k0; k < k1; ++k) {
            const std::uint8_t s = src[k];
            if (s == 16) continue;
            if (outline) {
                if (s == 15) dst[k] = 15;
            } else if (s > 16) {
                dst[k] |= static_cast<std::uint8_t>((s - 16) & 15);
            } else {
                dst[k] = s;
            }
        }
    }
}

void drawSpriteFrame(IndexedFrame& frame, const SpriteSet& set, int n, int x, int y, bool outline) {
    if (n < 0 || static_cast<std::size_t>(n) >= set.frames.size()) return;
    const SpriteFrame& f = set.frames[static_cast<std::size_t>(n)];
    blit(frame, set.picture, f.x, f.y, f.w, f.h, x + f.ox + f.xoff, y + f.oy + f.yoff, 40,
         kFrameHeight, outline);
}

void drawSheetItem(IndexedFrame& frame, const Sheet& sheet, int n, int width, int height, int x,
                   int y, int firstRow, int endRow) {
    if (n < 0 || n >= sheet.count) return;
    blit(frame, sheet.picture, sheetItemX(sheet, n), sheetItemY(sheet, n), width, height, x, y,
         firstRow, endRow, false);
}

}  // namespace gfx

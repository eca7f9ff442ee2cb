/*
 * Clips a rectangle of an indexed picture against the picture and an allowed band of frame rows,
 * then copies it using the transparent, OR and store pixel rule. drawSpriteFrame and drawSheetItem
 * find the rectangle for a sprite frame or a sheet item and pass it to blit.
 */
#include "gfx/blit.h"

#include <algorithm>

namespace gfx {

void blit(IndexedFrame& frame, const IndexedPicture& picture, std::int64_t sx, std::int64_t sy,
          std::int64_t width, std::int64_t height, std::int64_t tx, std::int64_t ty, int firstRow,
          int endRow, bool outline) {
    // Work out the one rectangle that is both inside the source picture and inside the allowed
    // target area, then run over it without further tests.
    const std::int64_t rowLo = std::max(firstRow, 0);
    const std::int64_t rowHi = std::min(endRow, kFrameHeight);
    // i counts rows of the rectangle; e.g. firstRow 40, ty 30, sy -5 gives max(0, 10, 5) = 10, so
    // drawing starts at target row 40 and source row 5.
    const std::int64_t i0 = std::max<std::int64_t>({0, rowLo - ty, -sy});
    const std::int64_t i1 = std::min<std::int64_t>({height, rowHi - ty, picture.height - sy});
    const std::int64_t k0 = std::max<std::int64_t>({0, -tx, -sx});
    const std::int64_t k1 = std::min<std::int64_t>({width, kFrameWidth - tx, picture.width - sx});
    if (i0 >= i1 || k0 >= k1) return;

    // The row pointers start at the first pixel of the rectangle, so that none points outside
    // its picture.
    const auto columns = static_cast<std::size_t>(k1 - k0);
    for (std::int64_t i = i0; i < i1; ++i) {
        const std::uint8_t* src = picture.pixels.data() +
                                  static_cast<std::size_t>(sy + i) * picture.width +
                                  static_cast<std::size_t>(sx + k0);
        std::uint8_t* dst = frame.pixels.data() + static_cast<std::size_t>(ty + i) * kFrameWidth +
                            static_cast<std::size_t>(tx + k0);
        for (std::size_t k = 0; k < columns; ++k) {
            const std::uint8_t s = src[k];
            // 16 is kTransparent: the target pixel is left as it was.
            if (s == 16) continue;
            // Outline mode writes only colour 15 and drops OR values and other colours.
            if (outline) {
                if (s == 15) dst[k] = 15;
            } else if (s > 16) {
                // e.g. s = 20 ORs 4 into the target; the mask keeps values above 31 to four bits,
                // so a target in 0..15 stays there.
                dst[k] |= static_cast<std::uint8_t>((s - 16) & 15);
            } else {
                dst[k] = s;
            }
        }
    }
}

void drawSpriteFrame(IndexedFrame& frame, const SpriteSet& set, int n, std::int64_t x,
                     std::int64_t y, bool outline) {
    if (n < 0 || static_cast<std::size_t>(n) >= set.frames.size()) return;
    const SpriteFrame& f = set.frames[static_cast<std::size_t>(n)];
    // Rows 40 up to kFrameHeight are the play area, so sprites never draw over rows 0..39; both of
    // the frame's offset pairs are added to (x, y).
    blit(frame, set.picture, f.x, f.y, f.w, f.h, x + f.ox + f.xoff, y + f.oy + f.yoff, 40,
         kFrameHeight, outline);
}

void drawSheetItem(IndexedFrame& frame, const Sheet& sheet, int n, int width, int height,
                   std::int64_t x, std::int64_t y, int firstRow, int endRow) {
    if (n < 0 || n >= sheet.count) return;
    blit(frame, sheet.picture, sheetItemX(sheet, n), sheetItemY(sheet, n), width, height, x, y,
         firstRow, endRow, false);
}

}  // namespace gfx

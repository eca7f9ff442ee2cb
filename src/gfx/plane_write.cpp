/*
 * Writes one byte of bit-plane data: for each of the eight pixels from x = byteColumn * 8, a set
 * bit (bit 7 leftmost) ORs mask in and a clear bit removes it; rows and pixels off the frame are
 * skipped.
 */
#include "gfx/frame_renderer.h"

namespace gfx {

void writePlaneByte(IndexedFrame& frame, int byteColumn, int y, std::uint8_t bits,
                    std::uint8_t mask) {
    if (y < 0 || y >= kFrameHeight) return;
    for (int i = 0; i < 8; ++i) {
        const int x = byteColumn * 8 + i;
        if (x < 0 || x >= kFrameWidth) continue;
        std::uint8_t& pixel = frame.at(x, y);
        if ((bits >> (7 - i)) & 1) {
            pixel = static_cast<std::uint8_t>(pixel | mask);
        } else {
            pixel = static_cast<std::uint8_t>(pixel & ~mask);
        }
    }
}

}  // namespace gfx

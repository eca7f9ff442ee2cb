#pragma once

#include <cstdint>

#include "gfx/core/picture.h"
#include "gfx/sheet.h"
#include "gfx/sprite_set.h"

namespace gfx {

// Copies a rectangle of a game picture into the frame with the pixel convention: 16 is skipped,
// 17..31 are ORed in as value - 16, 0..15 are stored. Only target rows firstRow <= y < endRow
// (and never 200 or below) and columns 0..319 are written. In outline mode only the colour-15
// pixels are written. Source pixels outside the picture are skipped, never read. The corners are
// 64-bit, so that positions and offsets from the data can be added without overflowing.
void blit(IndexedFrame& frame, const IndexedPicture& picture, std::int64_t sx, std::int64_t sy,
          std::int64_t width, std::int64_t height, std::int64_t tx, std::int64_t ty, int firstRow,
          int endRow, bool outline);

// Frame n of the set with its crop and DOS offsets added to (x, y), clipped to the play area
// (rows 40..199). A frame number outside the set draws nothing.
void drawSpriteFrame(IndexedFrame& frame, const SpriteSet& set, int n, std::int64_t x,
                     std::int64_t y, bool outline);

// Item n of a sheet, width x height pixels from the item's corner, rows firstRow..endRow - 1.
// An item number below 0 or not below the sheet's count draws nothing.
void drawSheetItem(IndexedFrame& frame, const Sheet& sheet, int n, int width, int height,
                   std::int64_t x, std::int64_t y, int firstRow = 0, int endRow = kFrameHeight);

}  // namespace gfx

#pragma once

#include <cstdint>
#include <vector>

#include "gfx/core/picture.h"
#include "gfx/frame_renderer.h"
#include "sim/draw_command.h"

namespace gfx {

// 320 x 200 flags, one byte each: 1 where a bubble changes the picture. Empty = no mask.
using BubbleMask = std::vector<std::uint8_t>;

// A speech bubble (a kind 8 command: p1 column, p2 text row, p3 tail, text) drawn as lines of the
// font's bubble pieces around the spoken lines.
void drawBubble(const FrameRenderer& renderer, IndexedFrame& frame,
                const sim::DrawCommand& command);

// The pixels the bubble changes whatever lies below it.
BubbleMask bubbleMask(const FrameRenderer& renderer, const sim::DrawCommand& command);

}  // namespace gfx

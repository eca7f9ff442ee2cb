#pragma once

#include <deque>
#include <optional>

#include "gfx/bubble.h"
#include "gfx/core/picture.h"
#include "gfx/frame_renderer.h"
#include "sim/draw_command.h"
#include "sim/game_state.h"

namespace gfx {

// The shown page with every sprite of the state drawn over it.
void composeFrame(const FrameRenderer& renderer, const sim::GameState& state, IndexedFrame& out);

enum class FrameOutcome {
    kLiveFrame,      // composed from the live state
    kSnapshotShown,  // a snapshot command's state is shown
    kBubbleOpened,   // a speech bubble is shown and waits to be closed
};

// The bubble being shown and the pixels it covers.
struct OpenBubble {
    sim::DrawCommand command;
    BubbleMask mask;
};

// What produceFrame writes: the presented frame, the shown palette (set only when a snapshot is
// shown) and the bubble it opened.
struct FrameTarget {
    IndexedFrame* frame;
    DacPalette* shownPalette;
    std::optional<OpenBubble>* openBubble;
};

// Applies queued commands, oldest first, until there is something to present (run after every
// simulation step).
FrameOutcome produceFrame(FrameRenderer& renderer, std::deque<sim::DrawCommand>& queue,
                          const sim::GameState& live, const FrameTarget& target);

}  // namespace gfx

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gfx/frame_renderer.h"
#include "sim/game_state.h"

namespace app {

// How far back a rewind reaches: 60 seconds of steps at 70.086 steps a second.
inline constexpr std::size_t kRewindWindowSteps = 4206;
// Steps between two snapshots: a rewound frame replays at most this many steps less one.
inline constexpr std::size_t kRewindInterval = 64;

// A game as it stood after `step` steps: the state and what the two video pages showed (two
// pixels a byte, since every pixel is a colour number 0 to 15), so that the frame of any later
// step can be rebuilt by replaying the logged inputs from here.
struct RewindSnapshot {
    std::size_t step = 0;
    sim::GameState state;
    int drawPage = 0;
    std::array<gfx::PanelCache, 2> caches{};
    std::vector<std::uint8_t> pages;  // packed, or both pages whole when a pixel was above 15
    bool packed = true;
};

// The snapshots of the last minute of play, oldest first, in a ring whose slots are reused: its
// memory is bounded by the window whatever the length of the game.
class RewindBuffer {
  public:
    explicit RewindBuffer(std::size_t windowSteps = kRewindWindowSteps,
                          std::size_t interval = kRewindInterval);

    void clear();
    // Whether a snapshot of the game after `step` steps is due (none yet, or the newest is an
    // interval or more behind).
    bool due(std::size_t step) const;
    // Keeps the snapshot and forgets those no longer needed to reach a window back from it.
    void record(std::size_t step, const sim::GameState& state, const gfx::FrameRenderer& renderer);
    // Forgets the snapshots of steps after `step` (the game was taken back to it).
    void cutAfter(std::size_t step);
    // The newest snapshot at or before the step; null when there is none.
    const RewindSnapshot* atOrBefore(std::size_t step) const;
    // The earliest step a game now at `now` steps can be taken back to: the oldest snapshot, which
    // is a whole window back or more once the game is that old (`now` with no snapshot).
    std::size_t earliest(std::size_t now) const;

    std::size_t count() const { return count_; }
    // What the buffer holds in memory, slots and their page storage included.
    std::size_t bytes() const;
    // The most it can ever hold with its window and interval.
    std::size_t boundBytes() const;

  private:
    const RewindSnapshot& at(std::size_t i) const { return slots_[(head_ + i) % slots_.size()]; }
    void dropOldest();

    std::size_t window_;
    std::size_t interval_;
    std::size_t capacity_;
    std::vector<RewindSnapshot> slots_;  // capacity_ of them from the first snapshot on
    std::size_t head_ = 0;
    std::size_t count_ = 0;
};

// Puts a snapshot's pages and panel records back into the renderer.
void restorePages(const RewindSnapshot& snapshot, gfx::FrameRenderer& renderer);

}  // namespace app

#pragma once

#include <cstdint>

namespace sim {

class Simulation;
struct EntityState;

// The shared thread and the current room's entity threads, and their graphic lists.
void runEntities(Simulation& sim);
// The touch scripts of the room's entities while the player stands in their boxes.
void runTouchBoxes(Simulation& sim);

// Runs one turn of a thread with `record` as its context (wait, loop and variable) from position
// `ip`; returns where the thread continues next time, -1 when it stopped.
std::int32_t runThread(Simulation& sim, EntityState& record, std::int32_t ip);

// Draws graphic list `list` with its top-left tile at screen cell (column, row), skipping the
// tiles whose cells of the back page already hold them.
void drawGraphicList(Simulation& sim, std::int32_t list, int column, int row);

// One of the routines the DOS game wrote in machine code for its scripts; returns its result
// (0 when it has none).
std::uint8_t runNative(Simulation& sim, std::uint8_t native);

// Starts the work count of the script runs of one pass over the room (runEntities and
// runTouchBoxes do), unless the pass is nested inside a thread's redraw.
void beginScriptPass(Simulation& sim);

// The work one pass over the room's scripts may take, nested runs included: an instruction
// costs 1 and one that draws both pages (a bubble, a placed object, a redraw) costs 100 more.
// Scripts that need more would never have returned in the DOS game.
inline constexpr std::uint32_t kMaxScriptWork = 20000;
inline constexpr std::uint32_t kDrawingWork = 100;
// Thread runs nested deeper than this through redraws would repeat for ever.
inline constexpr int kMaxScriptNesting = 8;

}  // namespace sim

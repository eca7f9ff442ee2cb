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

// A script thread that runs longer than this in one turn, nested runs included, never returns.
inline constexpr std::uint32_t kMaxInstructionsPerRun = 100000;
// Thread runs nested deeper than this through redraws would repeat for ever.
inline constexpr int kMaxScriptNesting = 8;

}  // namespace sim

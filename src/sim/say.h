#pragma once

#include <string>
#include <string_view>

namespace sim {

class Simulation;

// A speech bubble placed over the player. Position code n: bits 0 to 6 shift the box against the
// player's column; bit 7 asks for the box to the left of the tail.
void say(Simulation& sim, int code, std::string_view text);
// A speech bubble at (column, row) in 8-pixel units with its tail at `tail` (column in bits 0 to
// 6, bit 7 the second tail shape): both pages are redrawn around the bubble command.
void sayBox(Simulation& sim, int column, int row, int tail, std::string_view text);
// The world's bubble text of that name, empty when there is none.
std::string bubbleText(const Simulation& sim, const std::string& name);

}  // namespace sim

#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "app/play/game_data.h"
#include "sim/draw_command.h"

namespace app {

// The text as it goes between the double quotes of a bubble line: '"' and '\' get a backslash,
// bytes below 0x20 become \u00XX, all other bytes (0x7F and above too) stay as they are.
std::string escapeBubbleText(const std::string& text);

// {"step": S, "x": X, "y": Y, "tail": T, "text": "..."} and a line feed, from a bubble command.
std::string bubbleLine(std::size_t step, const sim::DrawCommand& bubble);

// Plays the step file from a new game and writes one line per speech bubble shown; stops after
// the step at which the game ends or the simulation stops. 1 when the script blocks or the step
// file cannot be loaded.
int listBubbles(const GameData& data, const std::filesystem::path& stepsPath,
                const std::filesystem::path& outPath);

}  // namespace app

#pragma once

#include <filesystem>
#include <string>

#include "app/play/game_data.h"
#include "sim/script_blocks.h"

namespace app {

// Plays a route script from a new game (after the steps of a resume file, when one is given),
// printing one progress line per command, and writes every step taken as a step file to
// outPath. Commands on lines below fromLine are skipped. 0 when the route is complete.
int runRouteScript(const GameData& data, const sim::ScriptBlocks& blocks,
                   const std::filesystem::path& scriptPath, const std::filesystem::path& outPath,
                   const std::filesystem::path& resumePath, int fromLine);

}  // namespace app

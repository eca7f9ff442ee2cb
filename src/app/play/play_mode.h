#pragma once

#include <filesystem>

#include "app/play/game_data.h"

namespace app {

// The game in a window until it is closed, the player quits from the title, or quitAfterFrames
// frames (when positive) have been presented. pressF1At >= 0 injects an F1 press before that
// frame. Returns 0, or 1 when start-up fails.
int runGame(const GameData& data, const std::filesystem::path& dataRoot, int quitAfterFrames,
            int pressF1At, bool windowed);

}  // namespace app

#pragma once

#include <filesystem>

#include "app/play/game_data.h"

namespace app {

// Shows rooms (left/right) and the full screens (Home, End) without any game logic. Returns 0, or
// 1 when the pictures, the video system or the window are not there.
int runViewer(const GameData& data, const std::filesystem::path& dataRoot, int quitAfterFrames);

}  // namespace app

#pragma once

#include <filesystem>

#include "app/play/game_app.h"

namespace app {

// The round trip a scripted play ends with: the finished game's step log is written to
// outputDir / "quicksave_check.json", read back and replayed into a second GameApp built from the
// same data; true when the keys come back, the replay runs, and the two games agree in their state,
// their frame and their presented picture. Logs the verdict.
bool checkQuickSave(const GameApp& finished, const std::filesystem::path& outputDir,
                    const GameData& data, const sim::ScriptBlocks& blocks,
                    const gfx::GraphicsSet& graphics, const gfx::FilmStrip* strip);

}  // namespace app

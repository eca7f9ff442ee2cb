#pragma once

#include <filesystem>
#include <optional>

namespace app {

// What every game mode shares read-only: the VGA palette, the tile set and the world.
struct GameData {};

// Loads "assets/palettes/vga.json", the tile set in "assets/graphics" and "world/world.json";
// each loader logs its own failure.
std::optional<GameData> loadGameData(const std::filesystem::path& dataRoot);

}  // namespace app

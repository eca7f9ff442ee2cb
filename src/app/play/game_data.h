#pragma once

#include <filesystem>
#include <optional>

#include "gfx/core/picture.h"
#include "gfx/core/tile_set.h"
#include "world/world.h"

namespace app {

// What every game mode shares read-only: the VGA palette, the tile set and the world.
struct GameData {
    gfx::DacPalette palette{};
    gfx::TileSet tiles;
    world::World world;
};

// Loads "assets/palettes/vga.json", the tile set in "assets/graphics" and "world/world.json";
// each loader logs its own failure, and all three must load.
std::optional<GameData> loadGameData(const std::filesystem::path& dataRoot);

}  // namespace app

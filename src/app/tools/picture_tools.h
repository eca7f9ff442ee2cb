#pragma once

#include <filesystem>

#include "gfx/core/picture.h"
#include "gfx/core/tile_set.h"
#include "world/world.h"

namespace app {

// The game's palette, tile set and world: what the picture tools draw with.
struct PictureSources {
    const gfx::DacPalette& palette;
    const gfx::TileSet& tiles;
    const world::World& world;
};

// The play area of one room (320 x 160, the room's tiles from row 40 of a fresh frame) as an
// indexed PNG. Logs "no room %d" and fails for a room number the world does not hold.
bool renderRoom(const PictureSources& sources, int room, const std::filesystem::path& path);

// Every screen's tiles as "screen_%02d.png" (numbered by the screen's room) and every room but
// 75 and 76 as "room_%02d.png" in the directory; true when every file was written.
bool renderGoldens(const PictureSources& sources, const std::filesystem::path& directory);

// The title, ending and game-over screens, drawn with the graphics set of the data root, as
// "title.png", "ending.png" and "game_over.png" in the directory (created with its parents).
bool renderScreens(const PictureSources& sources, const std::filesystem::path& dataRoot,
                   const std::filesystem::path& directory);

}  // namespace app

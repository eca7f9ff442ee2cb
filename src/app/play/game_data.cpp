/*
 * Loads the palette, tile set and world from one data root, giving nothing unless all three load.
 */
#include "app/play/game_data.h"

#include "gfx/core/palette.h"

namespace app {

std::optional<GameData> loadGameData(const std::filesystem::path& dataRoot) {
    std::optional<gfx::DacPalette> palette = gfx::loadPalette(dataRoot / gfx::kGamePalettePath);
    if (!palette) return std::nullopt;
    std::optional<gfx::TileSet> tiles = gfx::loadTileSet(dataRoot / gfx::kGraphicsFolder);
    if (!tiles) return std::nullopt;
    std::optional<world::World> world = world::loadWorld(dataRoot / "world" / "world.json");
    if (!world) return std::nullopt;
    // Each earlier failure returns at once, so no later loader runs after one fails.
    return GameData{*palette, std::move(*tiles), std::move(*world)};
}

}  // namespace app

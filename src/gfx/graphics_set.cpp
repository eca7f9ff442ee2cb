/*
 * Builds the renderer's GraphicsSet from PNG and JSON files under the data root's graphics folder.
 * A tile set and palette are first obtained, either loaded here or supplied, and then completeSet
 * loads the other parts. The result is empty whenever any part fails.
 */
#include "gfx/graphics_set.h"

#include "gfx/core/png.h"

namespace gfx {

namespace {

// The rest of the set around the tile set and palette (empty when they failed to load).
std::optional<GraphicsSet> completeSet(const std::filesystem::path& dataRoot,
                                       std::optional<TileSet> tiles,
                                       std::optional<DacPalette> palette) {
    const std::filesystem::path folder = dataRoot / kGraphicsFolder;
    const std::filesystem::path sprites = folder / "sprites";

    // Each part is loaded whatever became of the others, so one run reports every broken file.
    std::optional<IndexedPicture> panel = loadIndexedPng(folder / "panel.png");
    std::optional<Sheet> objects = loadSheet(folder, "objects");
    std::optional<Sheet> font = loadSheet(folder, "font");
    std::optional<Sheet> logo = loadSheet(folder, "logo");
    std::optional<LiftPictures> lifts = loadLiftPictures(folder);
    std::optional<DrawTables> tables = loadDrawTables(folder);
    // The check comes only after every part has been attempted, so a tile or palette failure does
    // not stop the other loads.
    if (!tiles || !palette || !panel || !objects || !font || !logo || !lifts || !tables) {
        return std::nullopt;
    }

    GraphicsSet set;
    set.tiles = std::move(*tiles);
    set.palette = *palette;
    set.panel = std::move(*panel);
    set.objects = std::move(*objects);
    set.font = std::move(*font);
    set.logo = std::move(*logo);
    set.lifts = std::move(*lifts);
    set.tables = std::move(*tables);

    const std::pair<const char*, SpriteSet*> order[] = {
        {"wobbert", &set.wobbert}, {"misc", &set.misc},     {"frank", &set.frank},
        {"shades", &set.shades},   {"glueon", &set.glueon}, {"balloon", &set.balloon},
        {"chandel", &set.chandel},
    };
    // Sprite sets load in this fixed order and the first failure returns at once, leaving the
    // later ones unread.
    for (const auto& [name, target] : order) {
        std::optional<SpriteSet> sprite = loadSpriteSet(sprites, name);
        if (!sprite) return std::nullopt;
        *target = std::move(*sprite);
    }
    return set;
}

}  // namespace

std::optional<GraphicsSet> loadGraphicsSet(const std::filesystem::path& dataRoot) {
    std::optional<TileSet> tiles = loadTileSet(dataRoot / kGraphicsFolder);
    std::optional<DacPalette> palette = loadPalette(dataRoot / kGamePalettePath);
    return completeSet(dataRoot, std::move(tiles), palette);
}

std::optional<GraphicsSet> loadGraphicsSet(const std::filesystem::path& dataRoot,
                                           const TileSet& tiles, const DacPalette& palette) {
    // The supplied tile set is copied into the optional parameter and then moved into the set.
    return completeSet(dataRoot, tiles, palette);
}

}  // namespace gfx

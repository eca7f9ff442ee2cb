#pragma once

#include <filesystem>
#include <optional>

#include "gfx/core/palette.h"
#include "gfx/core/picture.h"
#include "gfx/core/tile_set.h"
#include "gfx/draw_tables.h"
#include "gfx/lift_pictures.h"
#include "gfx/sheet.h"
#include "gfx/sprite_set.h"

namespace gfx {

// Every picture the renderer draws besides tiles, loaded once and shared read-only.
struct GraphicsSet {
    TileSet tiles;
    DacPalette palette;
    IndexedPicture panel;
    Sheet objects;
    Sheet font;
    Sheet logo;
    std::int32_t logoX = 112;  // where the logo goes on a full screen
    std::int32_t logoY = 4;
    LiftPictures lifts;
    SpriteSet wobbert;
    SpriteSet misc;
    SpriteSet frank;
    SpriteSet shades;
    SpriteSet glueon;
    SpriteSet balloon;
    SpriteSet chandel;
    DrawTables tables;
};

// Loads the whole set from the data root. Every part reports its own failure; the sprite sets are
// only read once everything else has loaded, and the first failing one ends the load.
std::optional<GraphicsSet> loadGraphicsSet(const std::filesystem::path& dataRoot);
// The same around a tile set and palette loaded before (the game data's), which are copied in
// instead of being read again.
std::optional<GraphicsSet> loadGraphicsSet(const std::filesystem::path& dataRoot,
                                           const TileSet& tiles, const DacPalette& palette);

}  // namespace gfx

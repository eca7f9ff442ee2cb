#pragma once

#include <string>

#include "gfx/core/picture.h"
#include "gfx/frame_renderer.h"

namespace gfx {

// A full screen (title, ending, game over): the world's screen of that name, the logo, and the
// text list of that name. Names the world does not hold draw nothing; the logo is always drawn.
void drawScreen(const FrameRenderer& renderer, IndexedFrame& frame, const std::string& screenName,
                const std::string& textName);

// Only the tiles of a screen: the fill with 15, the two header rows and the screen's room.
// Returns false (frame unchanged) when the world has no screen of that name.
bool drawScreenTiles(IndexedFrame& frame, const TileSet& tiles, const world::World& world,
                     const std::string& screenName);

}  // namespace gfx

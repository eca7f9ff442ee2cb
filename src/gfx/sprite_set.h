#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "gfx/core/picture.h"

namespace gfx {

// One frame of a sprite set: a rectangle of the picture and where it sits in the DOS sprite's box.
struct SpriteFrame {
    std::int32_t x = 0, y = 0;  // top-left corner of the rectangle in the picture
    std::int32_t w = 0, h = 0;
    std::int32_t ox = 0, oy = 0;      // crop offset within the DOS sprite's box
    std::int32_t xoff = 0, yoff = 0;  // the DOS drawing offset: an unsigned byte
};

struct SpriteSet {
    IndexedPicture picture;
    std::vector<SpriteFrame> frames;
};

// Reads name + ".json" and name + ".png" from the sprites folder. Logs one message and returns
// nothing on an unreadable file or a frame with a missing or mistyped key.
std::optional<SpriteSet> loadSpriteSet(const std::filesystem::path& folder,
                                       const std::string& name);

}  // namespace gfx

#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "gfx/core/picture.h"

namespace gfx {

// The rectangle of one lift type's body in the lift picture.
struct LiftType {
    std::int32_t x = 0, y = 0, w = 0, h = 0;
};

struct LiftPictures {
    IndexedPicture picture;
    std::vector<LiftType> types;  // indexed by lift type
};

// Reads "lifts.json" and "lifts.png" from the graphics folder; one message and nothing on failure.
std::optional<LiftPictures> loadLiftPictures(const std::filesystem::path& folder);

}  // namespace gfx

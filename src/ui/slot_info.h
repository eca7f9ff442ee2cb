#pragma once

#include <cstdint>
#include <optional>

#include "gfx/core/picture.h"

namespace ui {

// One row of the save-slot list.
struct SlotInfo {
    bool exists = false;                        // a file is there
    bool valid = false;                         // and it reads as a save
    std::int64_t time = 0;                      // seconds since 1970-01-01 UTC; 0 unknown
    std::optional<gfx::RgbaPicture> thumbnail;  // only when it has the size the menu shows
};

}  // namespace ui

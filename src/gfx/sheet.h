#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "gfx/core/picture.h"

namespace gfx {

// A picture cut into equal items, row by row (the objects, the font, the logo).
struct Sheet {
    IndexedPicture picture;
    std::int32_t itemW = 0;
    std::int32_t itemH = 0;
    std::int32_t columns = 1;
    std::int32_t count = 0;
};

// Reads name + ".json" and name + ".png" from the folder. Logs one message and returns nothing
// when either is unreadable or the item geometry is not positive; an item larger than the frame,
// or columns or a count beyond a picture's reach, is refused naming the key.
std::optional<Sheet> loadSheet(const std::filesystem::path& folder, const std::string& name);

// Top-left corner of item n in the sheet's picture, in a width no item number can overflow.
inline std::int64_t sheetItemX(const Sheet& sheet, std::int32_t n) {
    return std::int64_t{n % sheet.columns} * sheet.itemW;
}
inline std::int64_t sheetItemY(const Sheet& sheet, std::int32_t n) {
    return std::int64_t{n / sheet.columns} * sheet.itemH;
}

}  // namespace gfx

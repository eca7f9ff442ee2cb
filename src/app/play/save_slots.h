#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "ui/slot_info.h"

namespace app {

// The nine slots of the per-user folder, slot 0 (the quick save) first; always nine entries. A
// thumbnail is kept only when it loads and has exactly the given size; a slot without one, or with
// one of another size, is listed all the same.
std::vector<ui::SlotInfo> listSlots(const std::filesystem::path& userFolder, int thumbnailWidth,
                                    int thumbnailHeight);

// The file's last-write time in seconds since 1970-01-01 UTC, 0 when it cannot be had.
std::int64_t fileTime(const std::filesystem::path& path);

// "%02d %s %04d %02d:%02d" in local time with the month as "JAN" to "DEC"; "" for 0 or less.
std::string slotDate(std::int64_t time);

}  // namespace app

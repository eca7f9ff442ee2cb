/*
 * Builds the listing for the slot page and formats its times. For each of the nine slots,
 * listSlots finds whether a file exists and whether parseSave accepts it, then takes a time and an
 * optional thumbnail. The save's own savedAt is preferred; fileTime's last-write time only fills
 * in when it is 0. Thumbnails are checked by their PNG header size before any full decode.
 */
#include "app/play/save_slots.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <system_error>

#include "app/play/save_file.h"
#include "gfx/core/png.h"
#include "gfx/core/png_header.h"

namespace app {

std::int64_t fileTime(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::file_time_type written = std::filesystem::last_write_time(path, error);
    // A failure gives 0, which slotDate shows as "".
    if (error) return 0;
    // file_clock::to_sys brings the time onto the system clock, the scale of secondsNow.
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::file_clock::to_sys(written).time_since_epoch())
        .count();
}

std::vector<ui::SlotInfo> listSlots(const std::filesystem::path& userFolder, int thumbnailWidth,
                                    int thumbnailHeight) {
    std::vector<ui::SlotInfo> slots(kSlotCount);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        ui::SlotInfo& info = slots[static_cast<std::size_t>(slot)];
        const std::filesystem::path path = savePath(userFolder, slot);
        std::error_code error;
        info.exists = !path.empty() && std::filesystem::exists(path, error);
        if (!info.exists) continue;
        // Each existing slot is read and parsed in full; valid means parseSave accepted it.
        const std::optional<SaveRecord> save = readSaveFile(path);
        info.valid = save.has_value();
        if (!info.valid) continue;
        // savedAt 0 means unknown, so the file's write time stands in.
        info.time = save->savedAt != 0 ? save->savedAt : fileTime(path);
        const std::filesystem::path picturePath = thumbnailPath(path);
        if (!std::filesystem::exists(picturePath, error)) continue;
        // A picture of another size is refused from its header: decoding a large one would cost
        // seconds and hundreds of megabytes at every visit of the page.
        const std::optional<gfx::PngSize> size = gfx::readPngSize(picturePath);
        if (!size || size->width != static_cast<std::uint32_t>(thumbnailWidth) ||
            size->height != static_cast<std::uint32_t>(thumbnailHeight)) {
            continue;
        }
        std::optional<gfx::RgbaPicture> picture = gfx::loadRgbaPng(picturePath);
        // The size is checked again after decoding, since the header and the decoded picture are
        // read separately.
        if (picture && picture->width == thumbnailWidth && picture->height == thumbnailHeight) {
            info.thumbnail = std::move(picture);
        }
    }
    return slots;
}

std::string slotDate(std::int64_t time) {
    // Times of 0 or less are unknown and show as blank.
    if (time <= 0) return "";
    static const char* const months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                         "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    const std::time_t t = static_cast<std::time_t>(time);
    std::tm local{};
    // A time the system cannot convert to local time shows as blank.
    if (localtime_r(&t, &local) == nullptr) return "";
    char text[32];
    std::snprintf(text, sizeof text, "%02d %s %04d %02d:%02d", local.tm_mday, months[local.tm_mon],
                  local.tm_year + 1900, local.tm_hour, local.tm_min);
    return text;
}

}  // namespace app

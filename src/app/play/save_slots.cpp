#include "app/play/save_slots.h"

#include <chrono>
#include <system_error>

#include "app/play/save_file.h"
#include "gfx/core/png.h"
#include "gfx/core/png_header.h"

namespace app {

std::int64_t fileTime(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::file_time_type written = std::filesystem::last_write_time(path, error);
    if (error) return 0;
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
        const std::optional<SaveRecord> save = readSaveFile(path);
        info.valid = save.has_value();
        if (!info.valid) continue;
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
        if (picture && picture->width == thumbnailWidth && picture->height == thumbnailHeight) {
            info.thumbnail = std::move(picture);
        }
    }
    return slots;
}

}  // namespace app

#include "gfx/sheet.h"

#include "base/log.h"
#include "gfx/core/png.h"
#include "gfx/json_fields.h"

namespace gfx {

std::optional<Sheet> loadSheet(const std::filesystem::path& folder, const std::string& name) {
    std::optional<json_fields::Json> doc = json_fields::readJsonFile(folder / (name + ".json"));
    if (!doc) return std::nullopt;
    std::optional<IndexedPicture> picture = loadIndexedPng(folder / (name + ".png"));
    if (!picture) return std::nullopt;

    Sheet sheet;
    sheet.picture = std::move(*picture);
    sheet.itemW = json_fields::intOr(*doc, "item_w", 0);
    sheet.itemH = json_fields::intOr(*doc, "item_h", 0);
    sheet.columns = json_fields::intOr(*doc, "columns", 1);
    sheet.count = json_fields::intOr(*doc, "count", 0);
    if (sheet.itemW <= 0 || sheet.itemH <= 0 || sheet.columns <= 0) {
        base::logMessage(base::kError, "%s.json: bad item geometry", name.c_str());
        return std::nullopt;
    }
    // An item is drawn into the frame, so it is never larger than the frame; the columns and the
    // count stay within what one picture can hold.
    using json_fields::kMaxPictureSide;
    std::string error;
    if (!json_fields::within("item_w", sheet.itemW, 1, kFrameWidth, error) ||
        !json_fields::within("item_h", sheet.itemH, 1, kFrameHeight, error) ||
        !json_fields::within("columns", sheet.columns, 1, kMaxPictureSide, error) ||
        !json_fields::within("count", sheet.count, 0, kMaxPictureSide * kMaxPictureSide, error)) {
        base::logMessage(base::kError, "%s.json: %s", name.c_str(), error.c_str());
        return std::nullopt;
    }
    // Items reaching past the picture are not refused here: every drawing clips its reads.
    return sheet;
}

}  // namespace gfx

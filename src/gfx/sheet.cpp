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
    // Any positive size and any count: items reaching past the picture or the frame are drawn
    // clipped, in 64-bit arithmetic, and item numbers not below the count draw nothing.
    return sheet;
}

}  // namespace gfx

/*
 * Loads the lift graphics from a folder: lifts.json gives one rectangle per entry of its "types"
 * array, in order, and lifts.png the picture they are cut from. Either file failing returns
 * nothing at once.
 */
#include "gfx/lift_pictures.h"

#include "base/log.h"
#include "gfx/core/png.h"
#include "gfx/json_fields.h"

namespace gfx {

std::optional<LiftPictures> loadLiftPictures(const std::filesystem::path& folder) {
    using json_fields::Json;
    using json_fields::readInt;
    std::optional<Json> doc = json_fields::readJsonFile(folder / "lifts.json");
    if (!doc) return std::nullopt;
    std::optional<IndexedPicture> picture = loadIndexedPng(folder / "lifts.png");
    if (!picture) return std::nullopt;

    LiftPictures lifts;
    lifts.picture = std::move(*picture);
    std::string error;
    const Json* types = json_fields::readArray(*doc, "types", error);
    bool ok = types != nullptr;
    if (ok) {
        for (const Json& item : *types) {
            LiftType t;
            // The || chain stops at the first key that fails, so error carries that key's message
            // and the partly built list is dropped.
            if (!readInt(item, "x", t.x, error) || !readInt(item, "y", t.y, error) ||
                !readInt(item, "w", t.w, error) || !readInt(item, "h", t.h, error)) {
                ok = false;
                break;
            }
            lifts.types.push_back(t);
        }
    }
    if (!ok) {
        base::logMessage(base::kError, "lifts.json: %s", error.c_str());
        return std::nullopt;
    }
    return lifts;
}

}  // namespace gfx

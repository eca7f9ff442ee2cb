#include "gfx/sprite_set.h"

#include "base/log.h"
#include "gfx/core/png.h"
#include "gfx/json_fields.h"

namespace gfx {

namespace {

using json_fields::Json;

bool readFrame(const Json& item, SpriteFrame& frame, std::string& error) {
    using json_fields::readInt;
    std::int32_t xoff = 0;
    std::int32_t yoff = 0;
    const Json* source = nullptr;
    // Any 32-bit numbers: a rectangle reaching past its picture or the frame is drawn clipped, in
    // 64-bit arithmetic, and an empty one draws nothing.
    if (!readInt(item, "x", frame.x, error) || !readInt(item, "y", frame.y, error) ||
        !readInt(item, "w", frame.w, error) || !readInt(item, "h", frame.h, error) ||
        !readInt(item, "ox", frame.ox, error) || !readInt(item, "oy", frame.oy, error) ||
        (source = json_fields::member(item, "source", error)) == nullptr ||
        !readInt(*source, "xoff", xoff, error) || !readInt(*source, "yoff", yoff, error)) {
        return false;
    }
    // The DOS sprite header held the offsets as bytes: 260 is placed as 4.
    frame.xoff = xoff & 0xFF;
    frame.yoff = yoff & 0xFF;
    return true;
}

}  // namespace

std::optional<SpriteSet> loadSpriteSet(const std::filesystem::path& folder,
                                       const std::string& name) {
    std::optional<Json> doc = json_fields::readJsonFile(folder / (name + ".json"));
    if (!doc) return std::nullopt;
    std::optional<IndexedPicture> picture = loadIndexedPng(folder / (name + ".png"));
    if (!picture) return std::nullopt;

    SpriteSet set;
    set.picture = std::move(*picture);
    std::string error;
    const Json* frames = json_fields::readArray(*doc, "frames", error);
    if (frames != nullptr) {
        for (const Json& item : *frames) {
            SpriteFrame frame;
            if (!readFrame(item, frame, error)) {
                frames = nullptr;
                break;
            }
            set.frames.push_back(frame);
        }
    }
    if (frames == nullptr) {
        base::logMessage(base::kError, "%s.json: %s", name.c_str(), error.c_str());
        return std::nullopt;
    }
    return set;
}

}  // namespace gfx

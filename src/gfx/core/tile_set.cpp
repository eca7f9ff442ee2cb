/*
 * Loads a tile set from a JSON description and an 8-bit palette picture, checks that the
 * document's numbers fit the picture, and copies tiles into indexed frames. loadTileSet reads
 * columns, count and collision_tiles through readCount. It refuses a set whose picture is too
 * narrow or too short for count tiles, or whose attribute list is shorter than collision_tiles.
 * drawTile and collisionAttributes rely on those checks but still guard against sets built some
 * other way. The only shared state is the once-per-process warning flag, set by the first drawTile
 * call given a number past the set.
 */
#include "gfx/core/tile_set.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "base/asset_store.h"
#include "base/json_reader.h"
#include "base/log.h"
#include "gfx/core/png.h"

namespace gfx {

namespace {

using json = base::Json;

// The process-wide "past the tile set" warning is given once and never again.
bool warnedPastTileSet = false;

// A 32-bit count from the document: absent gives the default, any JSON number in range is taken
// (a floating value truncated); anything else is a document error.
std::optional<std::int32_t> readCount(const json& doc, const char* key) {
    const json* value = base::findMember(doc, key);
    // An absent key yields 0. For columns and count that is refused below; for collision_tiles it
    // means there are no collision tiles.
    if (value == nullptr) return 0;
    // readNumber decides what counts as a 32-bit integer in this mode; any value it refuses falls
    // through to the error.
    if (const auto count = base::readNumber(*value, base::JsonNumber::kTruncatedInt32)) {
        return static_cast<std::int32_t>(*count);
    }
    base::logMessage(base::kError, "tiles.json: %s is not a 32-bit integer", key);
    return std::nullopt;
}

}  // namespace

std::optional<TileSet> loadTileSet(const std::filesystem::path& graphicsFolder) {
    std::optional<std::string> text = base::readText(graphicsFolder / "tiles.json");
    if (!text) return std::nullopt;
    const std::optional<json> parsed = base::parseJson(*text);
    if (!parsed) {
        base::logMessage(base::kError, "tiles.json: invalid JSON");
        return std::nullopt;
    }
    const json& doc = *parsed;
    // The picture is loaded before the counts are read, so a bad tiles.png is reported even when
    // the document's numbers are also wrong.
    std::optional<IndexedPicture> picture = loadIndexedPng(graphicsFolder / "tiles.png");
    if (!picture) return std::nullopt;

    TileSet set;
    set.picture = std::move(*picture);
    const std::optional<std::int32_t> columns = readCount(doc, "columns");
    if (!columns) return std::nullopt;
    const std::optional<std::int32_t> count = readCount(doc, "count");
    if (!count) return std::nullopt;
    const std::optional<std::int32_t> collisionTiles = readCount(doc, "collision_tiles");
    if (!collisionTiles) return std::nullopt;
    set.columns = *columns;
    set.count = *count;
    set.collisionTiles = *collisionTiles;

    // The product is taken in 64 bits so columns * 16 cannot overflow. Example: a picture 320
    // pixels wide allows up to 20 columns, while 21 columns needs 336 pixels.
    if (set.columns <= 0 || set.count <= 0 ||
        std::int64_t{set.picture.width} < std::int64_t{set.columns} * kTileSize) {
        base::logMessage(base::kError, "tiles.json: bad columns/count");
        return std::nullopt;
    }
    // The height is not implied by the document: a picture too short for count tiles would be
    // read past its end when the last tiles are drawn.
    const std::int64_t rows = (std::int64_t{set.count} + set.columns - 1) / set.columns;
    // Rows round up: count 41 in 20 columns needs 3 rows, so tiles.png must be at least 48 pixels
    // high.
    if (std::int64_t{set.picture.height} < rows * kTileSize) {
        base::logMessage(base::kError,
                         "tiles.json: tiles.png is %d pixels high, %lld needed for %d tiles",
                         set.picture.height, static_cast<long long>(rows * kTileSize), set.count);
        return std::nullopt;
    }

    // A document that is not an object, such as an array, is treated as having no attributes
    // instead of being searched.
    const auto attributes = doc.is_object() ? doc.find("attributes") : doc.end();
    if (attributes == doc.end() || !attributes->is_array()) {
        base::logMessage(base::kError, "tiles.json: attributes is missing or not a list");
        return std::nullopt;
    }
    set.attributes.reserve(attributes->size());
    for (std::size_t i = 0; i < attributes->size(); ++i) {
        const json& entry = (*attributes)[i];
        if (!entry.is_string()) {
            base::logMessage(base::kError, "tiles.json: attribute entry %zu is not a string", i);
            return std::nullopt;
        }
        const std::string& digits = entry.get_ref<const std::string&>();
        if (digits.size() != 4) {
            base::logMessage(base::kError, "tiles.json: attribute entry '%s' is not 4 digits",
                             digits.c_str());
            return std::nullopt;
        }
        TileAttributes values;
        // Each character minus '0' is one quadrant value. Example: "0120" gives 0, 1, 2 and 0 for
        // top-left, top-right, bottom-left and bottom-right.
        for (std::size_t q = 0; q < 4; ++q) values[q] = static_cast<std::uint8_t>(digits[q] - '0');
        set.attributes.push_back(values);
    }
    // The collision code reads attributes for every tile below collision_tiles.
    if (set.collisionTiles < 0 ||
        static_cast<std::size_t>(set.collisionTiles) > set.attributes.size()) {
        base::logMessage(base::kError, "tiles.json: collision_tiles %d but %zu attribute entries",
                         set.collisionTiles, set.attributes.size());
        return std::nullopt;
    }
    return set;
}

void drawTile(IndexedFrame& frame, const TileSet& set, std::uint16_t n, int x, int y) {
    // Empty cells return before the range check, so a number with this bit set never warns,
    // whatever its low bits are.
    if (n & kEmptyTileBit) return;
    if (n >= set.count) {
        // Only the first out-of-range number in the process is logged; later ones, even from
        // another set, return silently.
        if (!warnedPastTileSet) {
            warnedPastTileSet = true;
            base::logMessage(base::kWarn,
                             "tile id %u is past the tile set (%d tiles); drawn as nothing",
                             unsigned{n}, set.count);
        }
        return;
    }
    // This guards the divisions below for a set not made by loadTileSet, whose columns may be
    // zero.
    if (set.columns <= 0) return;
    // Example with 20 columns: tile 45 is in column 5, row 2, so its pixels start at (80, 32) in
    // the picture.
    const std::int64_t sourceX = std::int64_t{n % set.columns} * kTileSize;
    const std::int64_t sourceY = std::int64_t{n / set.columns} * kTileSize;
    // A set not made by loadTileSet may be short of this tile; never read outside the picture.
    if (sourceX + kTileSize > set.picture.width || sourceY + kTileSize > set.picture.height ||
        set.picture.pixels.size() < static_cast<std::size_t>(set.picture.width) *
                                        static_cast<std::size_t>(set.picture.height)) {
        return;
    }
    // Clipping example: x = -5 skips the tile's first five columns, and x = kFrameWidth - 3 keeps
    // only three columns.
    const int firstColumn = std::max(0, -x);
    const int lastColumn = std::min(kTileSize, kFrameWidth - x);  // exclusive
    const int firstRow = std::max(0, -y);
    const int lastRow = std::min(kTileSize, kFrameHeight - y);
    // An empty row range needs no such test, because the loop below then runs zero times.
    if (firstColumn >= lastColumn) return;
    for (int i = firstRow; i < lastRow; ++i) {
        // Each row is one memcpy, so every index, background values included, overwrites the
        // frame.
        const std::uint8_t* source = &set.picture.pixels[static_cast<std::size_t>(
            (sourceY + i) * set.picture.width + sourceX + firstColumn)];
        std::memcpy(&frame.at(x + firstColumn, y + i), source,
                    static_cast<std::size_t>(lastColumn - firstColumn));
    }
}

sim::TileAttributes collisionAttributes(const TileSet& set) {
    // The slice length is the smaller of collisionTiles and the attribute count, clamped at 0, so
    // a negative collisionTiles gives an empty list.
    const std::size_t count = static_cast<std::size_t>(std::clamp<std::int64_t>(
        std::min<std::int64_t>(set.collisionTiles, std::ssize(set.attributes)), 0, INT32_MAX));
    return sim::TileAttributes(set.attributes.begin(),
                               set.attributes.begin() + static_cast<std::ptrdiff_t>(count));
}

}  // namespace gfx

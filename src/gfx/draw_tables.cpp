/*
 * Reads draw_tables.json into a DrawTables. readTables walks four sections in order:
 * glueon_overlay, shades_overlay, lift_rope and energy_bar. It stops at the first missing or
 * mistyped value, leaving the json_fields message in the shared error string. loadDrawTables logs
 * that one message with the file name and returns nothing, so a partly filled table is never
 * returned.
 */
#include "gfx/draw_tables.h"

#include "base/log.h"
#include "gfx/json_fields.h"

namespace gfx {

namespace {

using json_fields::Json;

// This appends to out rather than replacing it. A list with a bad element fails after the earlier
// elements have already been appended.
bool readIntList(const Json& obj, const char* key, std::vector<std::int32_t>& out,
                 std::string& error) {
    const Json* list = json_fields::readArray(obj, key, error);
    if (list == nullptr) return false;
    for (const Json& v : *list) {
        std::int32_t n = 0;
        if (!json_fields::toInt(v, n, error)) return false;
        out.push_back(n);
    }
    return true;
}

// Element index of an array as an integer, with the library's message when it is not there.
bool readIntAt(const Json& list, std::size_t index, std::int32_t& out, std::string& error) {
    const Json* v = json_fields::element(list, index, error);
    return v != nullptr && json_fields::toInt(*v, out, error);
}

bool readTables(const Json& doc, DrawTables& t, std::string& error) {
    using json_fields::member;
    const Json* glueon = member(doc, "glueon_overlay", error);
    if (glueon == nullptr) return false;
    // first_player_frame is optional; without it the field keeps its default of 26.
    if (glueon->is_object() && glueon->contains("first_player_frame")) {
        // Any number: the overlay is looked up in 64-bit arithmetic and a player frame it does
        // not cover has none.
        if (!json_fields::readInt(*glueon, "first_player_frame", t.firstPlayerFrame, error)) {
            return false;
        }
    }
    if (!readIntList(*glueon, "frames", t.glueonFrames, error)) return false;

    const Json* shades = member(doc, "shades_overlay", error);
    // When shades_overlay is missing, member has already set error, so the array lookup is skipped
    // and the null entries pointer returns that message.
    const Json* entries = shades ? json_fields::readArray(*shades, "entries", error) : nullptr;
    if (entries == nullptr) return false;
    for (const Json& e : *entries) {
        ShadesEntry s;
        // Each entry is a list of dx, dy and frame; elements past the third are ignored.
        if (!readIntAt(e, 0, s.dx, error) || !readIntAt(e, 1, s.dy, error) ||
            !readIntAt(e, 2, s.frame, error)) {
            return false;
        }
        t.shadesEntries.push_back(s);
    }

    const Json* rope = member(doc, "lift_rope", error);
    const Json* planes = rope ? json_fields::readArray(*rope, "planes", error) : nullptr;
    if (planes == nullptr) return false;
    // Exactly four planes of four values each are read. Further planes or values are ignored, and
    // fewer fail with the element lookup's message.
    for (std::size_t k = 0; k < 4; ++k) {
        const Json* plane = json_fields::element(*planes, k, error);
        if (plane == nullptr) return false;
        for (std::size_t j = 0; j < 4; ++j) {
            if (!readIntAt(*plane, j, t.ropePlanes[k][j], error)) return false;
        }
    }

    const Json* bar = member(doc, "energy_bar", error);
    if (bar == nullptr || !readIntList(*bar, "columns", t.energyColumns, error)) return false;
    std::vector<std::int32_t> partial;
    if (!readIntList(*bar, "partial", partial, error)) return false;
    // partial goes into a vector first so its length can be checked against the eight fixed slots
    // before copying.
    if (partial.size() != t.energyPartial.size()) {
        error = "energy_bar.partial needs 8 entries";
        return false;
    }
    std::copy(partial.begin(), partial.end(), t.energyPartial.begin());
    return true;
}

}  // namespace

std::optional<DrawTables> loadDrawTables(const std::filesystem::path& folder) {
    std::optional<Json> doc = json_fields::readJsonFile(folder / "draw_tables.json");
    if (!doc) return std::nullopt;
    DrawTables tables;
    std::string error;
    if (!readTables(*doc, tables, error)) {
        base::logMessage(base::kError, "draw_tables.json: %s", error.c_str());
        return std::nullopt;
    }
    return tables;
}

}  // namespace gfx

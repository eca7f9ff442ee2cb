/*
 * Wraps JSON access so that a missing key, a wrong type or a short array returns false or nullptr,
 * with an error message in the JSON library's own wording. Callers pass one error string through
 * member, element, toInt and the combined readers; whichever step fails first writes it. intOr
 * drops the message and falls back.
 */
#include "gfx/json_fields.h"

#include "base/asset_store.h"
#include "base/log.h"

namespace gfx::json_fields {

std::optional<Json> readJsonFile(const std::filesystem::path& path) {
    // An unreadable file returns empty without a log here; only parse failures are logged.
    std::optional<std::string> text = base::readText(path);
    if (!text) return std::nullopt;
    std::optional<Json> doc = base::parseJson(*text);
    if (!doc) base::logMessage(base::kError, "%s: invalid JSON", base::genericText(path).c_str());
    return doc;
}

const Json* member(const Json& obj, const char* key, std::string& error) {
    if (!obj.is_object()) {
        error =
            std::string("[json.exception.type_error.304] cannot use at() with ") + obj.type_name();
        return nullptr;
    }
    auto it = obj.find(key);
    if (it == obj.end()) {
        error = std::string("[json.exception.out_of_range.403] key '") + key + "' not found";
        return nullptr;
    }
    // The pointer points into obj and stays valid only as long as obj does.
    return &*it;
}

const Json* element(const Json& v, std::size_t index, std::string& error) {
    if (!v.is_array()) {
        error =
            std::string("[json.exception.type_error.304] cannot use at() with ") + v.type_name();
        return nullptr;
    }
    if (index >= v.size()) {
        error = "[json.exception.out_of_range.401] array index " + std::to_string(index) +
                " is out of range";
        return nullptr;
    }
    return &v[index];
}

bool toInt(const Json& v, std::int32_t& out, std::string& error) {
    // out is written only on success, so a failed read leaves the caller's value as it was.
    if (const std::optional<std::int64_t> number = base::readNumber(v, kPictureNumber)) {
        out = static_cast<std::int32_t>(*number);
        return true;
    }
    error =
        std::string("[json.exception.type_error.302] type must be number, but is ") + v.type_name();
    return false;
}

bool readInt(const Json& obj, const char* key, std::int32_t& out, std::string& error) {
    const Json* v = member(obj, key, error);
    return v != nullptr && toInt(*v, out, error);
}

const Json* readArray(const Json& obj, const char* key, std::string& error) {
    const Json* v = member(obj, key, error);
    if (v == nullptr) return nullptr;
    if (!v->is_array()) {
        error = std::string("[json.exception.type_error.302] type must be array, but is ") +
                v->type_name();
        return nullptr;
    }
    return v;
}

std::int32_t intOr(const Json& obj, const char* key, std::int32_t fallback) {
    if (!obj.is_object()) return fallback;
    auto it = obj.find(key);
    std::string ignored;
    std::int32_t value = fallback;
    // A missing key and a non-numeric value both give the fallback, and no error is kept.
    if (it == obj.end() || !toInt(*it, value, ignored)) return fallback;
    return value;
}

}  // namespace gfx::json_fields

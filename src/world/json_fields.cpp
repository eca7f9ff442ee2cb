/*
 * Reads members of the world document's JSON records with checks, so each loader either stores a
 * value or gets false after one logged error line naming the file and the record. The optional
 * read* forms return true and leave the output untouched when the key is absent, while the
 * require* forms refuse an absent key. All of them look keys up through member, read numbers
 * through asInt and report through refuse. Integer lists are built in a local vector and moved
 * into the output only after every element has passed, so a refused list leaves the caller's
 * vector as it was.
 */
#include "world/json_fields.h"

#include <cstdarg>
#include <cstdio>
#include <optional>

#include "base/log.h"

namespace world {

const Json* member(const Json& object, const char* key) {
    return base::findMember(object, key);
}

// Numbers follow kWorldNumber through base::readNumber. On refusal `out` is not written, so
// callers keep any default they set beforehand.
bool asInt(const Json& value, int& out) {
    const std::optional<std::int64_t> number = base::readNumber(value, kWorldNumber);
    if (!number) return false;
    out = static_cast<int>(*number);
    return true;
}

// The message is cut to fit the 512-byte buffer. The function returns false on every path, so
// callers can write `return refuse(...)`.
bool refuse(const Place& place, const char* format, ...) {
    char problem[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(problem, sizeof problem, format, args);
    va_end(args);
    // An empty `what` marks the top level of the document, which gets no middle part in the
    // message.
    if (place.what.empty()) {
        base::logMessage(base::kError, "%s: %s", place.file.c_str(), problem);
    } else {
        base::logMessage(base::kError, "%s: %s: %s", place.file.c_str(), place.what.c_str(),
                         problem);
    }
    return false;
}

bool isRecord(const Place& place, const Json& value) {
    if (value.is_object()) return true;
    return refuse(place, "not an object");
}

const Json* requireMember(const Place& place, const Json& object, const char* key) {
    const Json* value = member(object, key);
    // The absent key is logged, but the null pointer is still returned, so the caller's own null
    // check is what stops loading.
    if (value == nullptr) refuse(place, "\"%s\" is missing", key);
    return value;
}

bool readInt(const Place& place, const Json& object, const char* key, int& out) {
    const Json* value = member(object, key);
    // Absent counts as success and leaves `out` as it was.
    if (value == nullptr) return true;
    if (asInt(*value, out)) return true;
    return refuse(place, "\"%s\" is not a 32-bit integer", key);
}

// Both bounds are inclusive. For example, 70000 with bounds 0 and 65535 leaves `out` unchanged and
// logs "not an integer from 0 to 65535".
bool readInt(const Place& place, const Json& object, const char* key, int low, int high, int& out) {
    const Json* value = member(object, key);
    if (value == nullptr) return true;
    int v = 0;
    if (asInt(*value, v) && v >= low && v <= high) {
        out = v;
        return true;
    }
    return refuse(place, "\"%s\" is not an integer from %d to %d", key, low, high);
}

bool readString(const Place& place, const Json& object, const char* key, std::string& out) {
    const Json* value = member(object, key);
    if (value == nullptr) return true;
    // Only a string value is taken; any other type is refused.
    if (const auto* text = value->get_ptr<const std::string*>()) {
        out = *text;
        return true;
    }
    return refuse(place, "\"%s\" is not a string", key);
}

namespace {

// The same message covers a non-array and a non-integer element. A failure part way through leaves
// `out` untouched because only the local list was filled.
bool toIntList(const Place& place, const Json& value, const char* key, std::vector<int>& out) {
    if (!value.is_array()) return refuse(place, "\"%s\" is not an array of integers", key);
    std::vector<int> list;
    list.reserve(value.size());
    for (const Json& element : value) {
        int v = 0;
        if (!asInt(element, v)) return refuse(place, "\"%s\" is not an array of integers", key);
        list.push_back(v);
    }
    out = std::move(list);
    return true;
}

}  // namespace

bool readIntList(const Place& place, const Json& object, const char* key, std::vector<int>& out) {
    const Json* value = member(object, key);
    // An absent key short-circuits to true without calling toIntList.
    return value == nullptr || toIntList(place, *value, key, out);
}

bool requireIntList(const Place& place, const Json& object, const char* key,
                    std::vector<int>& out) {
    const Json* value = requireMember(place, object, key);
    return value != nullptr && toIntList(place, *value, key, out);
}

const Json* requireArray(const Place& place, const Json& object, const char* key) {
    const Json* value = requireMember(place, object, key);
    // requireMember has already logged an absent key, so only the wrong-type case is refused here.
    // Either way, a value that is not an array yields null.
    if (value == nullptr || value->is_array()) return value;
    refuse(place, "\"%s\" is not an array", key);
    return nullptr;
}

const Json* requireObject(const Place& place, const Json& object, const char* key) {
    const Json* value = requireMember(place, object, key);
    if (value == nullptr || value->is_object()) return value;
    refuse(place, "\"%s\" is not an object", key);
    return nullptr;
}

const Json* optionalArray(const Place& place, const Json& object, const char* key, bool& ok) {
    const Json* value = member(object, key);
    // Absent and wrong-typed values both return null; `ok` is what tells them apart (true for
    // absent, false for the wrong type).
    ok = value == nullptr || value->is_array();
    if (!ok) refuse(place, "\"%s\" is not an array", key);
    return ok ? value : nullptr;
}

const Json* optionalObject(const Place& place, const Json& object, const char* key, bool& ok) {
    const Json* value = member(object, key);
    ok = value == nullptr || value->is_object();
    if (!ok) refuse(place, "\"%s\" is not an object", key);
    return ok ? value : nullptr;
}

}  // namespace world

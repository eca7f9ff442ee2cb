#pragma once

// Checked reading of the world document's JSON values: every reader either stores the value or logs
// the one error line of the refused document and returns false. Nothing here throws.

#include <cstdint>
#include <string>
#include <vector>

#include "base/json_reader.h"
#include "base/log.h"

namespace world {

using Json = base::Json;

// The world document takes only whole numbers that fit in 32 bits.
inline constexpr base::JsonNumber kWorldNumber = base::JsonNumber::kWholeInt32;

// A record of the document, named in messages as "<file>: <what>".
struct Place {
    const std::string& file;
    std::string what;  // for example "room 3" or "rule \"bat\""; empty for the top level
};

// The member, or null when the key is absent or the value is not an object.
const Json* member(const Json& object, const char* key);

// A number under the world's policy.
bool asInt(const Json& value, int& out);

// Log "<file>: <what>: <problem>" (or "<file>: <problem>" at the top level) and return false.
bool refuse(const Place& place, const char* format, ...) KLATTERBY_PRINTF_FORMAT(2, 3);

// The record itself must be a JSON object.
bool isRecord(const Place& place, const Json& value);

// Required members: absent is refused. Optional ones (read*) leave `out` alone when absent.
const Json* requireMember(const Place& place, const Json& object, const char* key);
bool readInt(const Place& place, const Json& object, const char* key, int& out);
bool readInt(const Place& place, const Json& object, const char* key, int low, int high, int& out);
bool readString(const Place& place, const Json& object, const char* key, std::string& out);
bool readIntList(const Place& place, const Json& object, const char* key, std::vector<int>& out);
bool requireIntList(const Place& place, const Json& object, const char* key, std::vector<int>& out);
// A required array or object: null (and refused) when absent or of another type.
const Json* requireArray(const Place& place, const Json& object, const char* key);
const Json* requireObject(const Place& place, const Json& object, const char* key);
// An optional array or object: null when absent; `ok` false (and refused) when of another type.
const Json* optionalArray(const Place& place, const Json& object, const char* key, bool& ok);
const Json* optionalObject(const Place& place, const Json& object, const char* key, bool& ok);

}  // namespace world

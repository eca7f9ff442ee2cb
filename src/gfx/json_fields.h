#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "base/json_reader.h"

// Checked reading of JSON values without exceptions. On failure the helpers fill in the message
// the JSON library itself would have given for the same access (so a broken document reads the
// same whichever way it is loaded) and return false.
namespace gfx::json_fields {

using Json = base::Json;

// The picture documents (sheets, sprites, draw tables, screens) read numbers as a cast would.
inline constexpr base::JsonNumber kPictureNumber = base::JsonNumber::kCastInt32;

// The file parsed as JSON. An unreadable file is reported by the asset store; text that does not
// parse logs "%s: invalid JSON" with the path.
std::optional<Json> readJsonFile(const std::filesystem::path& path);

// obj[key] when obj is an object holding key; else nullptr with the library's message.
const Json* member(const Json& obj, const char* key, std::string& error);

// v[index] when v is an array long enough; else nullptr with the library's message.
const Json* element(const Json& v, std::size_t index, std::string& error);

// A JSON number (or boolean, as the library converts it) as a 32-bit integer; a floating value
// is truncated, saturating at the ends.
bool toInt(const Json& v, std::int32_t& out, std::string& error);

// The member as an integer; fails when missing or not a number.
bool readInt(const Json& obj, const char* key, std::int32_t& out, std::string& error);

// The member as an array; fails when missing or not an array.
const Json* readArray(const Json& obj, const char* key, std::string& error);

// The member as an integer when it is a number; the fallback when it is missing or anything else
// (the lenient reading of optional numbers).
std::int32_t intOr(const Json& obj, const char* key, std::int32_t fallback);

}  // namespace gfx::json_fields

#pragma once

// The one way the loaders read JSON. Parsing never throws, and a number is read under a named
// policy: each file format has always read its numbers its own way (a world file refuses what is
// not a whole 32-bit integer, a palette wraps to a byte), and a reader of a loader should see
// which way applies where.

#include <cstdint>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace base {

using Json = nlohmann::json;

enum class JsonNumber {
    // Only an integer that fits in 32 bits; fractions, booleans and anything larger are refused.
    kWholeInt32,
    // Any number or boolean (as 0 and 1): an integer is cut to its low 32 bits as a cast would,
    // a fraction truncated and saturated at the ends of the range, NaN read as 0.
    kCastInt32,
    // Any number, a fraction truncated; refused when the result does not fit in 32 bits.
    kTruncatedInt32,
    // Any number or boolean, a fraction truncated, the result wrapped to its low eight bits.
    kWrappedByte,
    // Only an integer; one above the 64-bit signed range is read as the largest.
    kSaturatedInt64,
    // Any number with no fraction, written as an integer or not (10, 10.0 and 1e1 alike), saturated
    // at the ends of the 64-bit signed range; fractions and booleans are refused.
    kWholeInt64,
};

// The value under the policy, or nothing when the policy refuses it.
std::optional<std::int64_t> readNumber(const Json& value, JsonNumber policy);

// The document, or nothing when the text is not JSON (the caller names the file in its message).
std::optional<Json> parseJson(std::string_view text);

// object[key], or null when the value is not an object or has no such key.
const Json* findMember(const Json& object, const char* key);

}  // namespace base

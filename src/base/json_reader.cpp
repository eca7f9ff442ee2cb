/*
 * Parses JSON without exceptions and turns a number into an integer under one of the JsonNumber
 * policies. readNumber sends each value to one helper per policy, and each helper returns nothing
 * for a value its policy refuses.
 */
#include "base/json_reader.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace base {

namespace {

constexpr double kLowest = std::numeric_limits<std::int32_t>::min();
constexpr double kHighest = std::numeric_limits<std::int32_t>::max();

std::optional<std::int32_t> wholeInt32(const Json& value) {
    // An unsigned value is never negative, so only the upper bound needs checking.
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(kHighest)) return std::nullopt;
        return static_cast<std::int32_t>(v);
    }
    if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v < kLowest || v > kHighest) return std::nullopt;
        return static_cast<std::int32_t>(v);
    }
    return std::nullopt;
}

std::optional<std::int32_t> castInt32(const Json& value) {
    // Unsigned and signed 64-bit values alike keep their low 32 bits.
    if (value.is_number_integer()) return static_cast<std::int32_t>(value.get<std::int64_t>());
    if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
    if (!value.is_number_float()) return std::nullopt;
    const double d = value.get<double>();
    if (std::isnan(d)) return 0;
    // Floats are truncated toward zero and saturated: 3.9 gives 3, -3.9 gives -3, and 1e20 gives
    // the largest int32.
    if (d <= kLowest) return std::numeric_limits<std::int32_t>::min();
    if (d >= kHighest) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(d);
}

std::optional<std::int32_t> truncatedInt32(const Json& value) {
    if (!value.is_number()) return std::nullopt;
    // Integers are read through double as well, so 2147483647.9 truncates to 2147483647 and still
    // fits.
    const double v = std::trunc(value.get<double>());
    if (v >= kLowest && v <= kHighest) return static_cast<std::int32_t>(v);
    return std::nullopt;
}

std::optional<std::int32_t> wrappedByte(const Json& value) {
    if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
    if (value.is_number_unsigned()) return static_cast<std::uint8_t>(value.get<std::uint64_t>());
    if (value.is_number_integer()) return static_cast<std::uint8_t>(value.get<std::int64_t>());
    if (!value.is_number_float()) return std::nullopt;
    // fmod keeps huge values defined where a cast to an integer would not be.
    double wrapped = std::fmod(std::trunc(value.get<double>()), 256.0);
    if (std::isnan(wrapped)) return 0;
    if (wrapped < 0) wrapped += 256.0;
    return static_cast<std::uint8_t>(wrapped);
}

std::int64_t saturatedInt64(const Json& value) {
    if (value.is_number_unsigned()) {
        return static_cast<std::int64_t>(std::min<std::uint64_t>(
            value.get<std::uint64_t>(), std::numeric_limits<std::int64_t>::max()));
    }
    // A signed value is already within range.
    return value.get<std::int64_t>();
}

std::optional<std::int64_t> wholeInt64(const Json& value) {
    if (value.is_number_integer()) return saturatedInt64(value);
    if (!value.is_number_float()) return std::nullopt;
    const double d = value.get<double>();
    // 10.0 and 1e1 pass as 10; 10.5 is refused.
    if (std::isnan(d) || std::trunc(d) != d) return std::nullopt;
    // 2^63 is the first double past the range; everything below it converts exactly.
    constexpr double kBeyond = 9223372036854775808.0;
    if (d >= kBeyond) return std::numeric_limits<std::int64_t>::max();
    if (d <= -kBeyond) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(d);
}

}  // namespace

std::optional<std::int64_t> readNumber(const Json& value, JsonNumber policy) {
    switch (policy) {
        case JsonNumber::kWholeInt32:
            return wholeInt32(value);
        case JsonNumber::kCastInt32:
            return castInt32(value);
        case JsonNumber::kTruncatedInt32:
            return truncatedInt32(value);
        case JsonNumber::kWrappedByte:
            return wrappedByte(value);
        case JsonNumber::kSaturatedInt64:
            // Floats are refused here, unlike under kWholeInt64.
            if (value.is_number_integer()) return saturatedInt64(value);
            return std::nullopt;
        case JsonNumber::kWholeInt64:
            return wholeInt64(value);
    }
    return std::nullopt;
}

std::optional<Json> parseJson(std::string_view text) {
    // With exceptions turned off, a parse error yields a discarded value instead of throwing.
    Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) return std::nullopt;
    return doc;
}

const Json* findMember(const Json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

}  // namespace base

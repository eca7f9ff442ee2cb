// Each file format reads its numbers its own way; the table pins every policy on the values where
// they part: fractions, booleans, the ends of the ranges and beyond.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/json_reader.h"

namespace {

using base::JsonNumber;

struct Case {
    const char* json;
    JsonNumber policy;
    std::optional<std::int64_t> expected;
};

constexpr std::int64_t kMax32 = 2147483647;
constexpr std::int64_t kMin32 = -2147483648LL;
constexpr std::int64_t kMax64 = 9223372036854775807LL;

const Case kCases[] = {
    // Whole 32-bit numbers only (the world).
    {"7", JsonNumber::kWholeInt32, 7},
    {"-2147483648", JsonNumber::kWholeInt32, kMin32},
    {"2147483647", JsonNumber::kWholeInt32, kMax32},
    {"2147483648", JsonNumber::kWholeInt32, std::nullopt},
    {"-2147483649", JsonNumber::kWholeInt32, std::nullopt},
    {"1.5", JsonNumber::kWholeInt32, std::nullopt},
    {"true", JsonNumber::kWholeInt32, std::nullopt},
    {"\"7\"", JsonNumber::kWholeInt32, std::nullopt},
    // As a cast would (pictures): low bits of integers, saturated fractions, booleans.
    {"4294967297", JsonNumber::kCastInt32, 1},
    {"18446744073709551615", JsonNumber::kCastInt32, -1},
    {"-7.9", JsonNumber::kCastInt32, -7},
    {"1e300", JsonNumber::kCastInt32, kMax32},
    {"-1e300", JsonNumber::kCastInt32, kMin32},
    {"true", JsonNumber::kCastInt32, 1},
    {"null", JsonNumber::kCastInt32, std::nullopt},
    // Truncated and in range (the tile set): no booleans, nothing that does not fit.
    {"12.99", JsonNumber::kTruncatedInt32, 12},
    {"-2147483648.5", JsonNumber::kTruncatedInt32, kMin32},
    {"2147483648", JsonNumber::kTruncatedInt32, std::nullopt},
    {"1e300", JsonNumber::kTruncatedInt32, std::nullopt},
    {"false", JsonNumber::kTruncatedInt32, std::nullopt},
    // Wrapped to a byte (the palette and script state).
    {"257", JsonNumber::kWrappedByte, 1},
    {"-1", JsonNumber::kWrappedByte, 255},
    {"18446744073709551615", JsonNumber::kWrappedByte, 255},
    {"-1.5", JsonNumber::kWrappedByte, 255},
    {"1e300", JsonNumber::kWrappedByte, 0},
    {"true", JsonNumber::kWrappedByte, 1},
    {"[1]", JsonNumber::kWrappedByte, std::nullopt},
    // Saturated 64-bit integers (saves and settings).
    {"-9223372036854775808", JsonNumber::kSaturatedInt64, -kMax64 - 1},
    {"18446744073709551615", JsonNumber::kSaturatedInt64, kMax64},
    {"2.0", JsonNumber::kSaturatedInt64, std::nullopt},
    {"true", JsonNumber::kSaturatedInt64, std::nullopt},
    // Whole numbers however written (saves and settings read numbers leniently).
    {"10", JsonNumber::kWholeInt64, 10},
    {"10.0", JsonNumber::kWholeInt64, 10},
    {"1e3", JsonNumber::kWholeInt64, 1000},
    {"-0.0", JsonNumber::kWholeInt64, 0},
    {"-4.0", JsonNumber::kWholeInt64, -4},
    {"10.5", JsonNumber::kWholeInt64, std::nullopt},
    {"-1e-300", JsonNumber::kWholeInt64, std::nullopt},
    {"18446744073709551615", JsonNumber::kWholeInt64, kMax64},
    {"9.3e18", JsonNumber::kWholeInt64, kMax64},
    {"1e300", JsonNumber::kWholeInt64, kMax64},
    {"-1e300", JsonNumber::kWholeInt64, -kMax64 - 1},
    {"9007199254740993.0", JsonNumber::kWholeInt64, 9007199254740992},
    {"true", JsonNumber::kWholeInt64, std::nullopt},
    {"\"10\"", JsonNumber::kWholeInt64, std::nullopt},
};

TEST(JsonReader, EveryNumberPolicyOnTheValuesWhereThePoliciesPart) {
    for (const Case& c : kCases) {
        const std::optional<base::Json> value = base::parseJson(c.json);
        ASSERT_TRUE(value) << c.json;
        EXPECT_EQ(base::readNumber(*value, c.policy), c.expected)
            << c.json << " under policy " << static_cast<int>(c.policy);
    }
}

TEST(JsonReader, BrokenTextAndMissingMembersAreValuesNotExceptions) {
    EXPECT_FALSE(base::parseJson("{\"a\": 1"));
    EXPECT_FALSE(base::parseJson(""));
    const base::Json doc = *base::parseJson(R"({"a": 1})");
    ASSERT_NE(base::findMember(doc, "a"), nullptr);
    EXPECT_EQ(base::findMember(doc, "b"), nullptr);
    EXPECT_EQ(base::findMember(base::Json::array(), "a"), nullptr);
}

}  // namespace

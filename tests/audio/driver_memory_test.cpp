/*
 * Checks the drivers' shared memory helpers: delay decoding, little-endian word and dword reads,
 * the tempo increment and the image check. memoryWith places bytes in a zeroed 64 KiB image,
 * wrapping past 0xFFFF, so each test gets a DriverMemory holding its bytes at a chosen address.
 */
#include "audio/driver_memory.h"

#include <gtest/gtest.h>

#include "driver_image_builder.h"

namespace {

using audio::DriverMemory;
using audio_test::Bytes;

DriverMemory memoryWith(std::size_t at, const Bytes& bytes) {
    Bytes image(65536, 0);
    for (std::size_t i = 0; i < bytes.size(); ++i) image[(at + i) % 65536] = bytes[i];
    DriverMemory m;
    m.assign(image);
    return m;
}

struct DelayCase {
    Bytes bytes;
    std::uint32_t value;
};

// Every case starts at 0x100 and must leave the cursor just past its listed bytes, so the test
// checks how many bytes were consumed as well as the value.
TEST(DelayDecoding, ReadsOneToFiveBytes) {
    // A fifth byte with its top bit set gives 0xFFFFFFFF whatever came before, while 80 80 80 80
    // 00 gives 0.
    const DelayCase cases[] = {
        {{0x00}, 0},
        {{0x7F}, 127},
        {{0x81, 0x00}, 128},
        {{0xFF, 0x7F}, 0x3FFF},
        {{0x81, 0x80, 0x00}, 16384},
        {{0xFF, 0xFF, 0x7F}, 0x1FFFFF},
        // Four bytes: the high word is accumulated without being shifted.
        {{0x81, 0x80, 0x80, 0x05}, 32 * 65536 + 5},
        {{0xFF, 0xFF, 0xFF, 0x7F}, 10420223},
        {{0x80, 0x80, 0x80, 0x80, 0x00}, 0},
        {{0x80, 0x80, 0x80, 0x80, 0x80}, 0xFFFFFFFFu},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 0xFFFFFFFFu},
    };
    for (const DelayCase& c : cases) {
        const DriverMemory m = memoryWith(0x100, c.bytes);
        std::uint16_t cursor = 0x100;
        EXPECT_EQ(audio::decodeDelay(m, cursor), c.value)
            << "delay of " << c.bytes.size() << " bytes";
        EXPECT_EQ(cursor, 0x100 + c.bytes.size());
    }
}

// A read from 0xFFFF continues at 0x0000 and 0x0001, and the cursor wraps to 2.
TEST(DelayDecoding, WrapsAtTheEndOfTheSegment) {
    const DriverMemory m = memoryWith(0xFFFF, {0x81, 0x80, 0x00});
    std::uint16_t cursor = 0xFFFF;
    EXPECT_EQ(audio::decodeDelay(m, cursor), 16384u);
    EXPECT_EQ(cursor, 2);
}

// word(0xFFFF) takes 0x22 from 0xFFFF and 0x33 from 0x0000; dword(0xFFFF) reads up to 0x0002,
// which is zero, hence the 0x00 top byte.
TEST(DriverMemory, WordsAndDwordsWrapBetweenTheirBytes) {
    const DriverMemory m = memoryWith(0xFFFE, {0x11, 0x22, 0x33, 0x44});
    EXPECT_EQ(m.word(0xFFFF), 0x3322);
    EXPECT_EQ(m.dword(0xFFFE), 0x44332211u);
    EXPECT_EQ(m.dword(0xFFFF), 0x00443322u);
}

// The arguments are the timer divisor, tempo1, tempo2 and a factor, which is 4 on the AdLib side
// and 1 for the beeper.
TEST(TempoIncrement, FollowsTheDriversDivisions) {
    // The worked example: q = 4217, b = 12672, hi = 3, r = 21, lo = 326.
    EXPECT_EQ(audio::tempoIncrement(16976, 96, 33, 4), 196934u);
    EXPECT_EQ(audio::tempoIncrement(16976, 96, 33, 1), 49233u);
    // Small divisors and a zero divisor give 1 rather than 0, while zero tempo factors give 0.
    EXPECT_EQ(audio::tempoIncrement(1092, 96, 33, 4), 1u);
    EXPECT_EQ(audio::tempoIncrement(0, 255, 255, 4), 1u);
    EXPECT_EQ(audio::tempoIncrement(1093, 96, 33, 4), 12679u);
    EXPECT_EQ(audio::tempoIncrement(1093, 255, 255, 4), 260246u);
    EXPECT_EQ(audio::tempoIncrement(audio_test::kAdlibUnitDivisor, 71, 230, 4), 65536u);
    EXPECT_EQ(audio::tempoIncrement(audio_test::kBeeperUnitDivisor, 248, 248, 1), 65536u);
    // The second dividend's low word is the first quotient: with zero it would be 1407408.
    EXPECT_EQ(audio::tempoIncrement(7687, 200, 250, 4), 1407409u);
    EXPECT_EQ(audio::tempoIncrement(5966, 100, 30, 4), 65541u);
    EXPECT_EQ(audio::tempoIncrement(65535, 0, 0, 4), 0u);
}

// The second argument is the minimum size: 4726 bytes pass and one less fails, 65536 pass and one
// more fails. Flipping bit 0x20 of any byte from 10 through 34 fails, while bytes 9 and 35 on
// either side are not checked.
TEST(DriverImage, SizeBoundsAndEverySignatureByte) {
    Bytes good = audio_test::ImageBuilder::adlib(4726).build();
    EXPECT_TRUE(audio::isDriverImage(good, 4726));
    Bytes shorter(good.begin(), good.end() - 1);
    EXPECT_FALSE(audio::isDriverImage(shorter, 4726));
    good.resize(65536);
    EXPECT_TRUE(audio::isDriverImage(good, 4726));
    good.push_back(0);
    EXPECT_FALSE(audio::isDriverImage(good, 4726));
    good.pop_back();
    for (std::size_t i = 10; i < 35; ++i) {
        Bytes changed = good;
        changed[i] ^= 0x20;
        EXPECT_FALSE(audio::isDriverImage(changed, 4726)) << "signature byte " << i;
    }
    Bytes after = good;
    after[35] = 'X';
    after[9] = 'X';
    EXPECT_TRUE(audio::isDriverImage(after, 4726));
}

}  // namespace

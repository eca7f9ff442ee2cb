/*
 * Holds a driver's 64 KiB image along with the helpers both driver models use to read it. These
 * are a signature check done before loading, the delay decoder that follows every event, and the
 * tempo increment that sets how fast music time runs.
 */
#include "audio/driver_memory.h"

#include <algorithm>
#include <cstring>

namespace audio {

namespace {
constexpr char kSignature[] = "Sonoglyphics Generation 2";
constexpr std::size_t kSignatureOffset = 10;
constexpr std::size_t kSignatureSize = sizeof(kSignature) - 1;  // no terminator is compared
}  // namespace

// Any previous contents are replaced; bytes past the image are zero.
void DriverMemory::assign(const std::vector<std::uint8_t>& image) {
    bytes_.assign(kSize, 0);
    std::copy_n(image.begin(), std::min(image.size(), kSize), bytes_.begin());
}

bool isDriverImage(const std::vector<std::uint8_t>& image, std::size_t minSize) {
    if (image.size() < minSize || image.size() > DriverMemory::kSize) return false;
    if (image.size() < kSignatureOffset + kSignatureSize) return false;
    return std::memcmp(image.data() + kSignatureOffset, kSignature, kSignatureSize) == 0;
}

// Bytes 0x81 0x00 give 128; bytes 0x81 0x80 0x05 give 16384 + 5 = 16389.
std::uint32_t decodeDelay(const DriverMemory& memory, std::uint16_t& cursor) {
    const std::uint8_t first = memory.next(cursor);
    if (first < 0x80) return first;
    std::uint16_t lo = static_cast<std::uint16_t>((first & 0x7F) * 128);
    std::uint16_t hi = 0;
    for (int more = 1; more <= 4; ++more) {
        const std::uint8_t b = memory.next(cursor);
        if (b < 0x80) return (std::uint32_t{hi} << 16) + lo + b;
        if (more == 4) return 0xFFFFFFFFu;
        const std::uint16_t s = static_cast<std::uint16_t>(lo + (b & 0x7F));
        hi = static_cast<std::uint16_t>(hi + (s >> 9));
        lo = static_cast<std::uint16_t>(s * 128);
    }
    return 0xFFFFFFFFu;  // not reached
}

// For divisor 16976, q is 4217. Beats of 6000 then give hi 1, remainder 1783 and lo 27709, so the
// result is 93245, about 1.4228 music ticks per driver tick.
std::uint32_t tempoIncrement(std::uint16_t divisor, std::uint8_t tempo1, std::uint8_t tempo2,
                             std::uint32_t beatFactor) {
    if (divisor <= 1092) return 1;
    const std::uint32_t q = 71590800u / divisor;
    const std::uint32_t beats = std::uint32_t{tempo1} * tempo2 * beatFactor;
    const std::uint32_t hi = beats / q;
    const std::uint32_t r = beats % q;
    // The driver's second 32/16 division takes the first quotient as the low word of its
    // dividend instead of zero; the result is kept to 16 bits.
    const std::uint32_t lo = static_cast<std::uint16_t>(((std::uint64_t{r} << 16) + hi) / q);
    return (hi << 16) + lo;
}

}  // namespace audio

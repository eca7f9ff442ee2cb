#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace audio {

// The 64 KiB segment a DOS sound driver lives in. Every address is 16 bits wide and wraps, also
// between the two bytes of a word, so no event stream can reach outside it. Empty until an image
// is assigned: a driver without an image has no memory.
class DriverMemory {
  public:
    static constexpr std::size_t kSize = 65536;

    bool empty() const { return bytes_.empty(); }
    // The image followed by zero bytes up to 64 KiB (the caller has checked the size).
    void assign(const std::vector<std::uint8_t>& image);

    std::uint8_t byte(std::uint16_t at) const { return bytes_[at]; }
    std::uint16_t word(std::uint16_t at) const {
        return static_cast<std::uint16_t>(bytes_[at] | bytes_[std::uint16_t(at + 1)] << 8);
    }
    std::uint32_t dword(std::uint16_t at) const {
        return word(at) | std::uint32_t{word(std::uint16_t(at + 2))} << 16;
    }
    void setByte(std::uint16_t at, std::uint8_t value) { bytes_[at] = value; }

    // The byte at the cursor; the cursor moves on by one.
    std::uint8_t next(std::uint16_t& cursor) const { return bytes_[cursor++]; }

  private:
    std::vector<std::uint8_t> bytes_;
};

// True when the image has a size in [minSize, 65536] and carries the drivers' signature at 10.
bool isDriverImage(const std::vector<std::uint8_t>& image, std::size_t minSize);

// The variable-length delay at the cursor; the cursor moves past it. Up to three bytes this is a
// big-endian base-128 number; the drivers accumulate the high word of longer ones unshifted, and a
// fifth byte with bit 7 set gives 0xFFFFFFFF.
std::uint32_t decodeDelay(const DriverMemory& memory, std::uint16_t& cursor);

// Music ticks per driver tick in 16.16 fixed point for a timer divisor and the two tempo factors;
// beatFactor is 4 for the AdLib driver and 1 for the beeper.
std::uint32_t tempoIncrement(std::uint16_t divisor, std::uint8_t tempo1, std::uint8_t tempo2,
                             std::uint32_t beatFactor);

// Events one channel may read in one tick. The DOS drivers loop for ever on a sequence that never
// waits (a loop of zero delays); the models stop reading there and go on at the next tick, so any
// image keeps the audio thread responsive.
inline constexpr int kMaxEventsPerUpdate = 1024;

}  // namespace audio

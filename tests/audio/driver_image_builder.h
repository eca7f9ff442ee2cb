// Small sound-driver images built by the tests: the signature, the tables and variables the
// models read, a tune area and instruments, laid out at the drivers' fixed offsets.
#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace audio_test {

using Bytes = std::vector<std::uint8_t>;

// The usual big-endian base-128 delay (up to three bytes).
inline Bytes delay(std::uint32_t ticks) {
    if (ticks < 0x80) return {static_cast<std::uint8_t>(ticks)};
    if (ticks < 0x4000) {
        return {static_cast<std::uint8_t>(0x80 | ticks >> 7),
                static_cast<std::uint8_t>(ticks & 0x7F)};
    }
    return {static_cast<std::uint8_t>(0x80 | (ticks >> 14)),
            static_cast<std::uint8_t>(0x80 | ((ticks >> 7) & 0x7F)),
            static_cast<std::uint8_t>(ticks & 0x7F)};
}

inline Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

struct Tune {
    std::uint8_t tempo1 = 71;  // with divisor 1096: exactly one music tick per AdLib driver tick
    std::uint8_t tempo2 = 230;
    std::vector<Bytes> channels;  // event sequences
};

// The AdLib driver's timer divisor and tempo factors that make one music tick per driver tick.
inline constexpr std::uint16_t kAdlibUnitDivisor = 1096;
// The same for the beeper (no factor 4): divisor 1164 with tempo factors 248 and 248.
inline constexpr std::uint16_t kBeeperUnitDivisor = 1164;

class ImageBuilder {
  public:
    static constexpr std::uint16_t kAdlibTuneBase = 0x2000;
    static constexpr std::uint16_t kAdlibInstrumentBase = 0x1400;
    static constexpr std::uint16_t kBeeperTuneBase = 0x0800;
    static constexpr std::uint16_t kBeeperInstrumentBase = 0x0700;

    // An AdLib image with OPL2 operator offsets, an equal-tempered frequency table (A4 = 440 Hz
    // at key 69), a level table, the 0xFF shadow, the idle sequence and master volume 0xFF.
    static ImageBuilder adlib(std::size_t size = 0x3000) {
        ImageBuilder b(size);
        static const std::uint8_t ops[18] = {0,  3,  1,  4,  2,  5,  8,  11, 9,
                                             12, 10, 13, 16, 19, 17, 20, 18, 21};
        for (int i = 0; i < 18; ++i) b.put(0x0EBB + i, {ops[i]});
        for (int s = 0; s < 101; ++s) {
            const int block = std::max(0, std::min(7, s / 12 - 1));
            b.put(0x0856 + s, {static_cast<std::uint8_t>(block << 2)});
        }
        for (int i = 0; i < 768; ++i) {
            const double hz = 440.0 * std::pow(2.0, (i / 64.0 - 9.0) / 12.0);  // block 4
            b.putWord(0x08BB + 2 * i,
                      static_cast<std::uint16_t>(std::lround(hz * 65536.0 / 49715.909)));
        }
        // Levels 0..128 to attenuation: 63 at level 0 down to 0 at 126 and above.
        for (int level = 0; level <= 0x80; ++level) {
            b.put(0x0F4F + level, {static_cast<std::uint8_t>(std::max(0, 63 - level / 2))});
        }
        for (int r = 0; r < 256; ++r) b.put(0x0FD0 + r, {0xFF});
        b.put(0x10D0, cat({{0xFF}, delay(0x1FFFFF), {0x9A}}));
        b.putWord(0x10D7, 0xFFFF);
        b.putWord(0x10D9, 0x00FF);
        b.putWord(0x1270, kAdlibTuneBase);
        b.putWord(0x1274, kAdlibInstrumentBase);
        b.tuneBase_ = kAdlibTuneBase;
        b.instrumentBase_ = kAdlibInstrumentBase;
        b.instrumentOffset_ = 0x80;
        return b;
    }

    // A beeper image with PIT divisors for keys 24..119 and the idle sequence.
    static ImageBuilder beeper(std::size_t size = 0x1000) {
        ImageBuilder b(size);
        for (int k = 24; k < 120; ++k) {
            const double hz = 440.0 * std::pow(2.0, (k - 69) / 12.0);
            b.putWord(0x05AB + 2 * (k - 24),
                      static_cast<std::uint16_t>(std::lround(1193182.0 / hz)));
        }
        b.put(0x066B, cat({{0xFF}, delay(0x1FFFFF), {0x9A}}));
        b.putWord(0x0670, 0xFFFF);
        b.putWord(0x06EE, kBeeperTuneBase);
        b.putWord(0x06F2, kBeeperInstrumentBase);
        b.tuneBase_ = kBeeperTuneBase;
        b.instrumentBase_ = kBeeperInstrumentBase;
        b.instrumentOffset_ = 0;
        return b;
    }

    void put(std::size_t at, const Bytes& values) {
        for (std::size_t i = 0; i < values.size(); ++i)
            bytes_[(at + i) % bytes_.size()] = values[i];
    }
    void put(std::size_t at, std::initializer_list<std::uint8_t> values) { put(at, Bytes(values)); }
    void putWord(std::size_t at, std::uint16_t value) {
        put(at, {static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>(value >> 8)});
    }

    // Instrument n (16 bytes; AdLib instruments lie after the 128-byte drum map).
    void instrument(int n, const Bytes& record) {
        put(instrumentBase_ + instrumentOffset_ + 16 * n, record);
    }
    void drum(int note, std::uint8_t instrumentNumber) {
        put(instrumentBase_ + note, {instrumentNumber});
    }

    // The tune table at the tune base: count, pointer table, headers and sequences in order.
    void tunes(const std::vector<Tune>& list) {
        std::size_t at = tuneBase_;
        put(at, {static_cast<std::uint8_t>(list.size())});
        const std::size_t pointers = 3;
        putWord(at + 1, static_cast<std::uint16_t>(list.empty() ? 0 : pointers));
        std::size_t cursor = pointers + 2 * list.size();
        for (std::size_t t = 0; t < list.size(); ++t) {
            putWord(at + pointers + 2 * t, static_cast<std::uint16_t>(cursor));
            const Tune& tune = list[t];
            const std::size_t header = cursor;
            put(at + header,
                {tune.tempo1, tune.tempo2, static_cast<std::uint8_t>(tune.channels.size())});
            cursor = header + 3 + 2 * tune.channels.size();
            for (std::size_t c = 0; c < tune.channels.size(); ++c) {
                putWord(at + header + 3 + 2 * c, static_cast<std::uint16_t>(cursor));
                put(at + cursor, tune.channels[c]);
                cursor += tune.channels[c].size();
            }
        }
    }

    Bytes& bytes() { return bytes_; }
    Bytes build() const { return bytes_; }

  private:
    explicit ImageBuilder(std::size_t size) : bytes_(size, 0) {
        const std::string signature = "Sonoglyphics Generation 2";
        for (std::size_t i = 0; i < signature.size(); ++i) {
            bytes_[10 + i] = static_cast<std::uint8_t>(signature[i]);
        }
    }

    Bytes bytes_;
    std::size_t tuneBase_ = 0;
    std::size_t instrumentBase_ = 0;
    std::size_t instrumentOffset_ = 0;
};

// A plain AdLib instrument: a sine carrier with the modulator silent (additive), both operators
// sustained, so a note is a steady tone at its key's pitch.
inline Bytes sineInstrument(std::uint8_t transpose = 24) {
    return {0xF0,      0xF0, 0x00, 0x00, 0x21, 0x21, 0x00, 0x00,
            transpose, 0x01, 0x00, 0x7F, 0x00, 0,    0,    0};
}

}  // namespace audio_test

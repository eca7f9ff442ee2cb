// The pack's music as a listener meets it: every tune of both shipped driver images, played by the
// game's own driver models and rendered through the program's tune renderer. Looping tunes must
// repeat what follows their loop point, the jingles must end, and nothing may be silent or clip.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio/adlib_driver.h"
#include "audio/audio_tools.h"
#include "audio/beeper_driver.h"
#include "base/asset_store.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

constexpr double kTickRate = 70.086;  // driver ticks a second
constexpr int kRate = 48000;
constexpr std::uint16_t kTimerDivisor = 16976;  // what the game sets
// Tunes may shift by one driver tick between passes: a loop is rarely a whole number of ticks.
constexpr int kTickSlack = 2;
constexpr int kMaxTicks = static_cast<int>(300 * kTickRate);

struct TuneCase {
    int tune;      // the game's number; the speaker plays it through its tune map
    bool speaker;  // PC speaker instead of AdLib
    bool once;     // a jingle that ends
};

std::string caseName(const testing::TestParamInfo<TuneCase>& info) {
    return std::string(info.param.speaker ? "Speaker" : "Adlib") + "Tune" +
           std::to_string(info.param.tune);
}

// Every AdLib tune, and the game's tunes that reach the speaker image's seven (1..7 in order).
const TuneCase kCases[] = {
    {1, false, false}, {2, false, true},  {3, false, false}, {4, false, false},
    {5, false, false}, {6, false, false}, {7, false, false}, {8, false, true},
    {9, false, false}, {7, true, false},  {9, true, false},  {6, true, false},
    {4, true, false},  {8, true, true},   {3, true, false},  {5, true, false},
};
constexpr std::uint8_t kBeeperTuneOf[10] = {0, 3, 3, 6, 4, 7, 3, 1, 5, 2};

std::vector<std::uint8_t> shippedImage(const char* name) {
    const auto bytes = base::readFile(testing_support::sourceDir() / "data/assets/audio" / name);
    return bytes ? *bytes : std::vector<std::uint8_t>{};
}

// What the driver sounds at each tick: the OPL2 register file, or each speaker channel's divisor
// while it sounds (the speaker's round robin interleaves them, the music is in the channels).
// wraps holds the ticks at which a channel jumped back to its loop point.
struct Trace {
    std::vector<std::vector<std::uint8_t>> states;
    std::vector<int> wraps;
    int endTick = -1;  // first tick after which no channel is active
};

template <class Driver, class Snapshot>
Trace traceDriver(Driver& driver, int channels, Snapshot snapshot) {
    Trace trace;
    std::vector<std::uint16_t> before(static_cast<std::size_t>(channels));
    for (int t = 0; t < kMaxTicks; ++t) {
        for (int c = 0; c < channels; ++c) before[c] = driver.channel(c).position;
        driver.tick();
        bool active = false;
        bool wrapped = false;
        for (int c = 0; c < channels; ++c) {
            const auto& ch = driver.channel(c);
            active |= ch.active != 0;
            wrapped |= ch.active != 0 && t > 0 && ch.position < before[c];
        }
        trace.states.push_back(snapshot());
        if (wrapped) trace.wraps.push_back(t);
        if (!active && t > 0) {
            trace.endTick = t;
            break;
        }
        if (trace.wraps.size() >= 3) break;
    }
    return trace;
}

// The registers of each OPL2 channel whose key is down; a silent channel's registers are not heard
// (they still hold what the intro, or nothing, left there).
std::vector<std::uint8_t> audibleRegisters(const std::vector<std::uint8_t>& r) {
    static constexpr int kSlot[9] = {0, 1, 2, 8, 9, 10, 16, 17, 18};
    std::vector<std::uint8_t> heard;
    for (int c = 0; c < 9; ++c) {
        const bool keyOn = (r[0xB0 + c] & 0x20) != 0;
        heard.push_back(keyOn ? r[0xA0 + c] : 0);
        heard.push_back(keyOn ? r[0xB0 + c] : 0);
        heard.push_back(keyOn ? r[0xC0 + c] : 0);
        for (int base : {0x20, 0x40, 0x60, 0x80, 0xE0}) {
            heard.push_back(keyOn ? r[base + kSlot[c]] : 0);
            heard.push_back(keyOn ? r[base + kSlot[c] + 3] : 0);
        }
    }
    return heard;
}

Trace traceTune(const TuneCase& c) {
    if (!c.speaker) {
        audio::AdlibDriver driver;
        EXPECT_TRUE(driver.loadImage(shippedImage("adlib.dat")));
        std::vector<std::uint8_t> registers(256, 0);
        driver.setWriteHook(
            [&registers](std::uint8_t reg, std::uint8_t value) { registers[reg] = value; });
        driver.setTimerDivisor(kTimerDivisor);
        driver.requestTune(static_cast<std::uint8_t>(c.tune));
        return traceDriver(driver, audio::AdlibDriver::kChannels,
                           [&] { return audibleRegisters(registers); });
    }
    audio::BeeperDriver driver;
    EXPECT_TRUE(driver.loadImage(shippedImage("beeper.dat")));
    driver.clearActiveFlags();
    driver.setTimerDivisor(kTimerDivisor);
    driver.requestTune(kBeeperTuneOf[c.tune]);
    return traceDriver(driver, audio::BeeperDriver::kChannels, [&] {
        std::vector<std::uint8_t> voices;
        for (int i = 0; i < audio::BeeperDriver::kChannels; ++i) {
            const auto& ch = driver.channel(i);
            const std::uint16_t d = ch.sounding != 0 ? ch.divisor : 0;
            voices.push_back(static_cast<std::uint8_t>(d));
            voices.push_back(static_cast<std::uint8_t>(d >> 8));
        }
        return voices;
    });
}

// Ticks in [from, to) whose sounding state is not found again `period` ticks later, give or take
// the slack; a few lines describing the first of them go to `detail`.
int mismatchesAcross(const Trace& trace, int from, int to, int period, std::string& detail) {
    int bad = 0;
    const int last = static_cast<int>(trace.states.size()) - 1;
    for (int t = from; t < to; ++t) {
        const auto& a = trace.states[t];
        for (std::size_t k = 0; k < a.size(); ++k) {
            bool found = false;
            for (int d = -kTickSlack; d <= kTickSlack && !found; ++d) {
                const int u = std::clamp(t + period + d, 0, last);
                found = trace.states[u][k] == a[k];
            }
            if (!found) {
                if (++bad <= 3) {
                    detail += "tick " + std::to_string(t) + " byte " + std::to_string(k) + ": " +
                              std::to_string(a[k]) + " then " +
                              std::to_string(trace.states[std::min(t + period, last)][k]) + "\n";
                }
            }
        }
    }
    return bad;
}

std::vector<std::int16_t> renderWithTheTool(const TuneCase& c, double seconds) {
    testing_support::TempDir tmp;
    const fs::path wav = tmp / "tune.wav";
    EXPECT_EQ(audio::renderTune(testing_support::sourceDir() / "data", c.tune, seconds,
                                wav.string(), c.speaker),
              0);
    std::ifstream in(wav, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples;
    for (std::size_t i = 44; i + 1 < bytes.size(); i += 2) {
        samples.push_back(static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                                    static_cast<std::uint8_t>(bytes[i + 1]) << 8));
    }
    return samples;
}

struct Levels {
    int peak = 0;
    int railHits = 0;  // samples on the 16-bit rails: the mix clipped
    double rms = 0.0;
    double longestQuiet = 0;  // seconds of the longest run of 50 ms blocks below a whisper
};

Levels measure(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
    Levels l;
    constexpr std::size_t kBlock = kRate / 20;
    constexpr int kWhisper = 150;
    double sum = 0.0;
    int quietBlocks = 0;
    int run = 0;
    for (std::size_t b = from; b < to; b += kBlock) {
        int blockPeak = 0;
        for (std::size_t i = b; i < std::min(to, b + kBlock); ++i) {
            const int v = std::abs(int{s[i]});
            blockPeak = std::max(blockPeak, v);
            l.railHits += s[i] == 32767 || s[i] == -32768;
            sum += static_cast<double>(s[i]) * s[i];
        }
        l.peak = std::max(l.peak, blockPeak);
        run = blockPeak < kWhisper ? run + 1 : 0;
        quietBlocks = std::max(quietBlocks, run);
    }
    l.rms = to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
    l.longestQuiet = quietBlocks * 0.05;
    return l;
}

class ShippedTune : public testing::TestWithParam<TuneCase> {};

TEST_P(ShippedTune, SoundsLoopsOrEndsAsAListenerExpects) {
    const TuneCase c = GetParam();
    const Trace trace = traceTune(c);
    double seconds = 0.0;
    if (c.once) {
        ASSERT_GE(trace.endTick, 0) << "the jingle still plays after 300 s";
        EXPECT_TRUE(trace.wraps.empty());
        EXPECT_LT(trace.endTick / kTickRate, 10.0) << "a jingle is short";
        seconds = trace.endTick / kTickRate + 1.5;  // and the release dies away
    } else {
        ASSERT_EQ(trace.endTick, -1) << "a looping tune stopped at tick " << trace.endTick;
        ASSERT_GE(trace.wraps.size(), 2u) << "no loop within 300 s";
        const int first = trace.wraps[0];
        const int period = trace.wraps[1] - trace.wraps[0];
        EXPECT_GE(period / kTickRate, 30.0) << "the loop is no real piece";
        EXPECT_NEAR(trace.wraps[2] - trace.wraps[1], period, 1) << "the loop period wanders";
        // What follows the loop point the first time (out of the intro) comes again after the
        // jump back, and again after the next one: the seam is inaudible.
        std::string detail;
        EXPECT_EQ(mismatchesAcross(trace, first - period, first, period, detail), 0) << detail;
        EXPECT_EQ(mismatchesAcross(trace, first, trace.wraps[1], period, detail), 0) << detail;
        seconds = first / kTickRate;  // the intro and one pass through the loop
    }

    const std::vector<std::int16_t> samples = renderWithTheTool(c, seconds);
    ASSERT_EQ(samples.size(), static_cast<std::size_t>(seconds * kRate));
    const std::size_t end =
        c.once ? static_cast<std::size_t>(trace.endTick / kTickRate * kRate) : samples.size();
    const Levels music = measure(samples, 0, end);
    EXPECT_GT(music.rms, 1000.0) << "peak " << music.peak;
    EXPECT_EQ(music.railHits, 0) << "peak " << music.peak;
    EXPECT_LT(music.peak, 32000) << "no headroom left";
    EXPECT_LT(music.longestQuiet, 2.0) << "the music drops out";
    if (c.once) {
        const Levels tail = measure(samples, samples.size() - kRate / 2, samples.size());
        EXPECT_LT(tail.peak, 50) << "the jingle still sounds after its end";
    }
    RecordProperty("seconds", std::to_string(seconds));
    RecordProperty("peak", music.peak);
    RecordProperty("rms", std::to_string(music.rms));
}

INSTANTIATE_TEST_SUITE_P(Pack, ShippedTune, testing::ValuesIn(kCases), caseName);

}  // namespace

// Music::mix as a real-time factor ("x_realtime": seconds of music rendered per second of work,
// on one core) for both drivers and both OPL2 cores. The driver images are the data set's when
// it has them (or the folder named by KLATTERBY_AUDIO_DIR), else a busy nine-channel tune built
// here; either way the first tune plays.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "../tests/audio/driver_image_builder.h"
#include "audio/music.h"

namespace {

using audio::Music;
using audio_test::Bytes;
using audio_test::cat;
using audio_test::delay;
using audio_test::ImageBuilder;
using audio_test::Tune;

// At 48000 frames a second, one 512-frame block is about 10.7 ms of audio.
constexpr int kRate = 48000;
constexpr int kBlock = 512;  // frames per audio callback

Bytes readAll(const std::filesystem::path& path) {
    // A file that cannot be opened yields an empty byte list.
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Nine AdLib channels (three speaker channels) of short notes, chords and a bend, looping.
std::pair<Bytes, Bytes> builtImages() {
    ImageBuilder adlib = ImageBuilder::adlib();
    // Nine instruments whose bytes vary only with i % 3 and i % 2.
    for (int i = 0; i < 9; ++i) {
        adlib.instrument(
            i, {0xF2, 0xF3, 0x24, 0x35, static_cast<std::uint8_t>(0x21 + i % 3), 0x21, 0, 0, 24,
                static_cast<std::uint8_t>(i % 2 | 0x0A), 0x30, 0x7F, 0, 0, 0, 0});
    }
    Tune tune{96, 33, {}};
    for (int c = 0; c < 9; ++c) {
        Bytes events = {0x00,
                        static_cast<std::uint8_t>(0x80 | c),
                        0x00,
                        0x92,
                        static_cast<std::uint8_t>(c),
                        0x00,
                        0x9C,
                        0x00};
        // Sixteen notes per channel at pitch 48 + 3c + (5n mod 12). For example, channel 2, note 3
        // gives 48 + 6 + 3 = 57. Each channel's delay of 2 + c % 3 makes the channels drift
        // against each other. Every fourth note (n = 3, 7, 11, 15) adds an extra event and a delay
        // of 1.
        for (int n = 0; n < 16; ++n) {
            const auto note = static_cast<std::uint8_t>(48 + c * 3 + (n * 5) % 12);
            events = cat({events, {note, static_cast<std::uint8_t>(90 + n)}, delay(2 + c % 3)});
            if (n % 4 == 3)
                events = cat({events, {0x95, static_cast<std::uint8_t>(0x30 + n)}, delay(1)});
        }
        tune.channels.push_back(cat({events, {0x98, 0x00}}));
    }
    adlib.tunes({tune});
    ImageBuilder beeper = ImageBuilder::beeper();
    beeper.instrument(0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0});
    Tune speaker{96, 33, {}};
    // The speaker tune has three channels of 12 rising notes at 60 + 4c + n, each followed by
    // delay(3).
    for (int c = 0; c < 3; ++c) {
        Bytes events = {0x00, 0x92, 0x00, 0x00, 0x9C, 0x00};
        for (int n = 0; n < 12; ++n) {
            events = cat({events, {static_cast<std::uint8_t>(60 + c * 4 + n), 0x00}, delay(3)});
        }
        speaker.channels.push_back(cat({events, {0x98, 0x00}}));
    }
    beeper.tunes({speaker});
    return {adlib.build(), beeper.build()};
}

std::pair<Bytes, Bytes> images() {
    const char* dir = std::getenv("KLATTERBY_AUDIO_DIR");
    // The environment variable takes precedence over the source tree's audio folder.
    const std::filesystem::path audio =
        dir ? std::filesystem::path(dir)
            : std::filesystem::path(KLATTERBY_SOURCE_DIR) / "data/assets/audio";
    // Both files must exist. If either is missing, both images come from builtImages, so the pair
    // never mixes file data with built data.
    if (std::filesystem::exists(audio / "adlib.dat") &&
        std::filesystem::exists(audio / "beeper.dat")) {
        return {readAll(audio / "adlib.dat"), readAll(audio / "beeper.dat")};
    }
    return builtImages();
}

void mixBench(benchmark::State& state, Music::Chip::Core core, int driver) {
    // Read or built once and shared by all four benchmarks.
    static const std::pair<Bytes, Bytes> loaded = images();
    Music music(kRate, core);
    if (!music.load(loaded.first, loaded.second)) {
        state.SkipWithError("no driver image");
        return;
    }
    music.selectDriver(driver);
    music.playTune(1, false);
    std::vector<std::int16_t> buffer(kBlock);
    for (auto _ : state) {
        // The buffer is zeroed before every mix, so each iteration hands mix the same silent 512
        // samples.
        std::fill(buffer.begin(), buffer.end(), std::int16_t{0});
        music.mix(buffer.data(), kBlock, 1.0f);
        benchmark::DoNotOptimize(buffer.data());
    }
    // Seconds of music rendered are iterations x 512 / 48000, and kIsRate divides that by the
    // run's seconds. For example, 9375 iterations make 100 s of music, and in 2 s of work that
    // gives 50.
    state.counters["x_realtime"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kBlock / kRate, benchmark::Counter::kIsRate);
}

void adlibNuked(benchmark::State& s) {
    mixBench(s, Music::Chip::Core::kNukedOpl3, Music::kAdlib);
}
void adlibMame(benchmark::State& s) {
    mixBench(s, Music::Chip::Core::kMameYm3812, Music::kAdlib);
}
void speakerNuked(benchmark::State& s) {
    mixBench(s, Music::Chip::Core::kNukedOpl3, Music::kSpeaker);
}
void speakerMame(benchmark::State& s) {
    mixBench(s, Music::Chip::Core::kMameYm3812, Music::kSpeaker);
}

// Each variant runs for at least 2 seconds.
BENCHMARK(adlibNuked)->Name("Music::mix/adlib/nuked_opl3")->MinTime(2.0);
BENCHMARK(adlibMame)->Name("Music::mix/adlib/mame_ym3812")->MinTime(2.0);
BENCHMARK(speakerNuked)->Name("Music::mix/speaker/nuked_opl3")->MinTime(2.0);
BENCHMARK(speakerMame)->Name("Music::mix/speaker/mame_ym3812")->MinTime(2.0);

}  // namespace

/*
 * Tests the sound mixer by building PCM WAV files in memory, loading them, playing voices and
 * running the audio callback by hand, then reading the interleaved 16-bit stereo samples it
 * writes. The fixture opens the mixer on SDL's dummy driver and pauses the device, so output
 * exists only when a test calls the callback under the device lock. The tests cover conversion to
 * the device format, volume scaling and clamping, removal of finished voices, the 24-voice limit,
 * refused implausible files, and a mixer with no device.
 */
#include "audio/sound_mixer.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "audio/music.h"
#include "driver_image_builder.h"

namespace {

using audio::SoundMixer;
using audio_test::Bytes;

// A PCM WAV file of 16-bit samples.
Bytes wav(int rate, int channels, const std::vector<std::int16_t>& samples) {
    // Writes a 44-byte RIFF header followed by the little-endian samples.
    Bytes out;
    const auto text = [&](const char* s) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(s[i]));
    };
    const auto le = [&](std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    const std::uint32_t bytes = static_cast<std::uint32_t>(samples.size() * 2);
    text("RIFF");
    // The RIFF size counts everything after this field: the 4-byte "WAVE" tag, the 24-byte fmt
    // chunk, the 8-byte data header, then the samples.
    le(36 + bytes, 4);
    text("WAVE");
    text("fmt ");
    le(16, 4);
    le(1, 2);
    le(channels, 2);
    le(rate, 4);
    // This is the byte rate. For the device format it is 48000 × 2 × 2 = 192000.
    le(rate * channels * 2, 4);
    le(channels * 2, 2);
    le(16, 2);
    text("data");
    le(bytes, 4);
    // Casting to unsigned before shifting gives the two's-complement bytes, so -3000 is written as
    // 0x48 0xF4.
    for (std::int16_t s : samples) le(static_cast<std::uint16_t>(s), 2);
    return out;
}

// Stereo frames of one constant value at the device rate.
Bytes constantSound(std::int16_t value, int frames) {
    // Each stereo frame holds two samples, so the vector needs frames × 2 values.
    return wav(48000, 2, std::vector<std::int16_t>(static_cast<std::size_t>(frames) * 2, value));
}

// The mixer on SDL's dummy device, paused so that only the test calls the callback.
class MixerTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The driver must be chosen before the audio subsystem starts, so this comes before
        // SDL_InitSubSystem.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    }
    static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_AUDIO); }

    void SetUp() override {
        ASSERT_TRUE(mixer.open());
        // Pausing stops SDL's own thread from calling the callback, so each output buffer comes
        // only from callback().
        SDL_PauseAudioDevice(mixer.device(), 1);
        EXPECT_EQ(mixer.deviceFormat().freq, 48000);
        EXPECT_EQ(mixer.deviceFormat().channels, 2);
    }

    std::vector<std::int16_t> callback(int frames) {
        // The 777 fill shows up any sample the callback leaves unwritten, because every expected
        // value below is exact.
        std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2, 777);
        SDL_LockAudioDevice(mixer.device());
        // The length is in bytes: each frame is 2 channels × 2 bytes.
        SoundMixer::audioCallback(&mixer, reinterpret_cast<Uint8*>(out.data()), frames * 4);
        SDL_UnlockAudioDevice(mixer.device());
        return out;
    }

    SoundMixer mixer;
};

TEST_F(MixerTest, SoundsAreConvertedOnceToTheDeviceFormat) {
    // One second of mono at 22050 Hz becomes one second of stereo at 48000 Hz.
    ASSERT_TRUE(mixer.loadSound("mono.wav", wav(22050, 1, std::vector<std::int16_t>(22050, 1000))));
    mixer.play("mono.wav", 1.0f);
    std::size_t frames = 0;
    // The 200000-frame bound ends the loop even if the voice never finishes.
    while (!mixer.voices().empty() && frames < 200000) {
        callback(512);
        frames += 512;
    }
    // 22050 mono frames resampled to 48000 Hz should end near 48000 frames. The range allows one
    // 512-frame call below that and two above.
    EXPECT_GE(frames, 48000u - 512);
    EXPECT_LE(frames, 48000u + 1024);

    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(mixer.loadSound("broken.wav", {'R', 'I', 'F', 'F', 1, 2, 3}));
    // rfind at position 0 only tests whether the captured text starts with this prefix.
    EXPECT_EQ(::testing::internal::GetCapturedStderr().rfind("[error] sound broken.wav: ", 0), 0u);
    EXPECT_FALSE(mixer.hasSound("broken.wav"));
}

TEST_F(MixerTest, VoicesAreScaledSummedAndRemovedWhenDone) {
    ASSERT_TRUE(mixer.loadSound("a", constantSound(1000, 100)));
    ASSERT_TRUE(mixer.loadSound("b", constantSound(-3000, 1000)));
    mixer.play("a", 1.0f);
    mixer.play("b", 0.5f);
    // Volumes are stored on a 0 to 256 scale: 0.5 becomes 128, 1.5 clamps to 256 and -1.0 to 0.
    mixer.play("a", 1.5f);   // plays at 256/256
    mixer.play("a", -1.0f);  // added, silent
    mixer.play("never loaded", 1.0f);
    // The sound that was never loaded adds no voice, so four voices remain.
    ASSERT_EQ(mixer.voices().size(), 4u);
    EXPECT_EQ(mixer.voices()[1].volume, 128);
    EXPECT_EQ(mixer.voices()[2].volume, 256);
    EXPECT_EQ(mixer.voices()[3].volume, 0);
    std::vector<std::int16_t> out = callback(512);
    // The sum is 1000 + (-3000 × 128 / 256) + 1000 = 500. The silent voice adds 0.
    EXPECT_EQ(out[0], 1000 - 1500 + 1000);
    EXPECT_EQ(out[199], 1000 - 1500 + 1000);
    // "a" lasts 100 frames, which is 200 samples, so sample 200 is the first one without it.
    EXPECT_EQ(out[200], -1500);  // the short sound has ended
    EXPECT_EQ(out[1023], -1500);
    EXPECT_EQ(mixer.voices().size(), 1u);  // "a" voices removed after this callback

    mixer.setVolumes(0.5f, 1.0f);
    out = callback(2);
    // A sound volume of 0.5 halves the remaining voice: -1500 becomes -750.
    EXPECT_EQ(out[0], -750);
    mixer.setVolumes(0.0f, 1.0f);
    out = callback(2);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(mixer.voices().size(), 1u);  // silenced, still playing
    // Position counts samples and keeps advancing while silenced: 512 frames give 1024 samples,
    // then two calls of 2 frames add 8.
    EXPECT_EQ(mixer.voices()[0].position, 1024u + 8);
}

TEST_F(MixerTest, TheOldestOfTwentyFiveVoicesGoes) {
    for (int i = 1; i <= 25; ++i) {
        const std::string name = "s" + std::to_string(i);
        ASSERT_TRUE(mixer.loadSound(name, constantSound(static_cast<std::int16_t>(i), 10)));
        mixer.play(name, 1.0f);
    }
    // The 25th play pushes out s1, so out[0] is 2 + 3 + … + 25 = 324.
    ASSERT_EQ(mixer.voices().size(), 24u);
    const std::vector<std::int16_t> out = callback(4);
    int sum = 0;
    for (int i = 2; i <= 25; ++i) sum += i;
    EXPECT_EQ(out[0], sum);
}

TEST_F(MixerTest, MusicAndSoundsClampInsteadOfWrapping) {
    ASSERT_TRUE(mixer.loadSound("up", constantSound(32767, 48000)));
    ASSERT_TRUE(mixer.loadSound("down", constantSound(-32768, 48000)));
    mixer.play("up", 1.0f);
    mixer.play("up", 1.0f);
    std::vector<std::int16_t> out = callback(64);
    // 32767 + 32767 clamps to 32767 instead of wrapping.
    EXPECT_EQ(out[10], 32767);
    mixer.play("down", 1.0f);
    mixer.play("down", 1.0f);
    mixer.play("down", 1.0f);
    out = callback(64);
    // The two "up" voices are still playing, so the sum is 2 × 32767 − 3 × 32768 = −32770, which
    // clamps to −32768.
    EXPECT_EQ(out[10], -32768);

    // Music goes to both channels at the music volume.
    audio::Music music(48000);
    audio_test::ImageBuilder image = audio_test::ImageBuilder::beeper();
    image.instrument(0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0});
    image.tunes({audio_test::Tune{96, 33, {{0x00, 0x92, 0x00, 0x00, 69, 0x00, 0x7F, 0x91}}}});
    ASSERT_TRUE(music.load({}, image.build()));
    music.selectDriver(audio::Music::kSpeaker);
    music.playTune(7, false);
    mixer.attachMusic(&music);
    // A sound volume of 0 leaves the music as the only source for the rest of the test.
    mixer.setVolumes(0.0f, 1.0f);
    // 4800 frames is one tenth of a second at 48000 Hz.
    out = callback(4800);
    int peak = 0;
    for (std::size_t i = 0; i < out.size(); i += 2) {
        ASSERT_EQ(out[i], out[i + 1]);
        peak = std::max(peak, std::abs(int{out[i]}));
    }
    EXPECT_GT(peak, 3000);
    mixer.setVolumes(0.0f, 0.0f);
    out = callback(512);
    for (std::int16_t s : out) ASSERT_EQ(s, 0);
}

// Rates and lengths no sound effect has are refused with one line before anything is converted
// (a 40 KB file "at 1 Hz" would become 15 GB at the device rate); the game plays without them.
// A file without samples is a silent sound, not a failure.
TEST_F(MixerTest, ImplausibleSoundsAreRefusedBeforeConversion) {
    const struct {
        const char* name;
        Bytes file;
        const char* error;  // nullptr: accepted
    } cases[] = {
        {"one_hz.wav", wav(1, 2, std::vector<std::int16_t>(400, 100)),
         "1 Hz is no rate for a sound effect (4000 to 192000 Hz)"},
        {"slow.wav", wav(3999, 1, std::vector<std::int16_t>(100, 100)),
         "3999 Hz is no rate for a sound effect (4000 to 192000 Hz)"},
        {"fast.wav", wav(192001, 1, std::vector<std::int16_t>(100, 100)),
         "192001 Hz is no rate for a sound effect (4000 to 192000 Hz)"},
        {"long.wav", wav(4000, 1, std::vector<std::int16_t>(44000, 100)),
         "11.0 s is longer than the 10 s a sound effect may last"},
        {"lowest.wav", wav(4000, 1, std::vector<std::int16_t>(40000, 100)), nullptr},
        {"highest.wav", wav(192000, 2, std::vector<std::int16_t>(19200, 100)), nullptr},
        {"no_samples.wav", wav(44100, 2, {}), nullptr},  // decodes to no buffer at all
    };
    // Rates from 4000 to 192000 Hz pass, and 10 s passes exactly: 40000 mono samples at 4000 Hz.
    // 44000 samples at that rate make 11 s and are refused.
    for (const auto& c : cases) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(mixer.loadSound(c.name, c.file), c.error == nullptr) << c.name;
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(mixer.hasSound(c.name), c.error == nullptr) << c.name;
        if (c.error != nullptr) {
            EXPECT_EQ(err, "[error] sound " + std::string(c.name) + ": " + c.error + "\n");
        } else {
            EXPECT_EQ(err, "") << c.name;
        }
    }
    // A refused sound is not stored, so playing it adds no voice.
    mixer.play("one_hz.wav", 1.0f);
    EXPECT_TRUE(mixer.voices().empty());
}

TEST(SoundMixer, WithoutADevicePlayDoesNothingAndVolumesAreStored) {
    // open() is never called here, so there is no device and play() adds no voice.
    SoundMixer mixer;
    EXPECT_FALSE(mixer.isOpen());
    ASSERT_TRUE(mixer.loadSound("a", constantSound(1000, 100)));
    mixer.play("a", 1.0f);
    EXPECT_TRUE(mixer.voices().empty());
    // Both volumes are clamped to the range 0 to 1.
    mixer.setVolumes(2.0f, -1.0f);
    EXPECT_EQ(mixer.soundVolume(), 1.0f);
    EXPECT_EQ(mixer.musicVolume(), 0.0f);
    mixer.setVolumes(1.0f, 0.5f);
    EXPECT_EQ(mixer.musicVolume(), 0.5f);
}

}  // namespace

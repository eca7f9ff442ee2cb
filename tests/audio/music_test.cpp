/*
 * Runs the Music mixer end to end on generated AdLib and beeper images, measuring pitch, level and
 * tick rate from the rendered samples and following tune requests through both drivers. Music
 * holds both driver models and ticks the active one from the sample clock during mix(), adding its
 * output scaled by gain into the caller's buffer. While the speaker is active it maps game tune
 * numbers onto the speaker's tunes. load() must succeed before anything plays, and selectDriver()
 * moves the remembered tune over to the newly chosen driver.
 */
#include "audio/music.h"

#include <gtest/gtest.h>

#include <cmath>

#include "driver_image_builder.h"

namespace {

using audio::Music;
using audio_test::Bytes;
using audio_test::cat;
using audio_test::delay;
using audio_test::ImageBuilder;
using audio_test::Tune;

// The sample rate is used both for rendering and to turn sample spans into Hz.
constexpr int kRate = 48000;

// Tune 1 of both images holds one steady A4 (440 Hz) for a long time.
Bytes adlibImage() {
    // All three tunes hold the same sequence, so tunes 1 to 3 exist and 4 is past the count.
    ImageBuilder image = ImageBuilder::adlib();
    image.instrument(0, audio_test::sineInstrument());
    // delay(0x3FFF) is the largest two-byte delay.
    const Bytes a4 = cat({{0x00, 0x80, 0x00, 0x92, 0x00, 0x00, 69, 0x7F}, delay(0x3FFF), {0x91}});
    image.tunes({Tune{96, 33, {a4}}, Tune{96, 33, {a4}}, Tune{96, 33, {a4}}});
    return image.build();
}

Bytes beeperImage() {
    ImageBuilder image = ImageBuilder::beeper();
    // Length byte 255 keeps a beeper note sounding for 255 ticks.
    image.instrument(0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0});
    const Bytes a4 = cat({{0x00, 0x92, 0x00, 0x00, 69, 0x00}, delay(0x3FFF), {0x91}});
    // Seven tunes, so that every speaker tune number in the map, up to 7, exists.
    std::vector<Tune> tunes(7, Tune{96, 33, {a4}});
    image.tunes(tunes);
    return image.build();
}

// The frequency of a steady tone from its rising zero crossings, interpolated between samples.
double measuredFrequency(const std::vector<std::int16_t>& samples, std::size_t from) {
    // Crossing times in fractional samples; -1 means no crossing has been seen yet.
    double first = -1.0;
    double last = -1.0;
    int crossings = 0;
    for (std::size_t i = from + 1; i < samples.size(); ++i) {
        if (samples[i - 1] < 0 && samples[i] >= 0) {
            // Linear interpolation: the crossing lies -s0 / (s1 - s0) of the way from sample i-1
            // to sample i.
            const double t = (i - 1) + double(-samples[i - 1]) / (samples[i] - samples[i - 1]);
            if (first < 0) first = t;
            last = t;
            ++crossings;
        }
    }
    // With fewer than two crossings there is no period, so 0 is returned and any pitch check
    // fails.
    if (crossings < 2) return 0.0;
    // crossings - 1 whole periods span last - first samples; for example, 100 crossings 10800
    // samples apart give 99 / 10800 * 48000 = 440 Hz.
    return (crossings - 1) / (last - first) * kRate;
}

std::vector<std::int16_t> render(Music& music, int count, float gain = 1.0f) {
    // The buffer starts at zero, so once mix has added into it the samples are the music alone
    // times gain.
    std::vector<std::int16_t> samples(static_cast<std::size_t>(count), 0);
    music.mix(samples.data(), count, gain);
    return samples;
}

class ChipCores : public ::testing::TestWithParam<Music::Chip::Core> {};

TEST_P(ChipCores, AnAdlibNoteSoundsAtItsTruePitch) {
    // Each chip core must give the note its F-number pitch at an audible level; the measurement
    // starts a tenth of a second in.
    Music music(kRate, GetParam());
    ASSERT_TRUE(music.load(adlibImage(), beeperImage()));
    music.playTune(1, false);
    const std::vector<std::int16_t> samples = render(music, 2 * kRate);
    int peak = 0;
    for (std::int16_t s : samples) peak = std::max(peak, std::abs(int{s}));
    EXPECT_GT(peak, 1000);
    // F-number 0x244 in block 4 on the 3579545 Hz clock: 580 * 49715.9 / 65536 = 439.99 Hz.
    EXPECT_NEAR(measuredFrequency(samples, kRate / 10), 439.99, 0.3);
}

INSTANTIATE_TEST_SUITE_P(Music, ChipCores,
                         ::testing::Values(Music::Chip::Core::kNukedOpl3,
                                           Music::Chip::Core::kMameYm3812),
                         [](const auto& info) {
                             // Names the two instantiations so that failures read Nuked or Mame.
                             return info.param == Music::Chip::Core::kNukedOpl3 ? "Nuked" : "Mame";
                         });

// The music's chip by default: a held note with vibrato swings evenly about its pitch. (MAME's
// YM3812 core swings it lopsided: an A4 averages 439.12 Hz there, and voices drift apart.)
TEST(Music, TheDefaultChipCentresAVibratoOnItsPitch) {
    ImageBuilder image = ImageBuilder::adlib();
    Bytes vibrato = audio_test::sineInstrument();
    vibrato[4] = vibrato[5] = 0x61;  // vibrato on both operators
    image.instrument(0, vibrato);
    image.tunes(
        {Tune{96, 33, {cat({{0x00, 0x80, 0x00, 0x92, 0x00, 0x00, 69, 0x7F}, delay(0x3FFF)})}}});
    // Built without a core, so the default chip is used; the beeper image is empty, which load
    // accepts.
    Music music(kRate);
    ASSERT_TRUE(music.load(image.build(), {}));
    music.playTune(1, false);
    const std::vector<std::int16_t> samples = render(music, 8 * kRate);
    // Eight seconds hold some fifty vibrato periods: the average is the note's own pitch.
    EXPECT_NEAR(measuredFrequency(samples, kRate / 10), 439.99, 0.25);
}

// playTune takes the game's tune number: 7 maps to the speaker's tune 1, whose key 69 has divisor
// 2712.
TEST(Music, TheSpeakerPlaysItsDivisorsPitch) {
    Music music(kRate);
    ASSERT_TRUE(music.load(adlibImage(), beeperImage()));
    music.selectDriver(Music::kSpeaker);
    music.playTune(7, false);  // the speaker's tune 1
    const std::vector<std::int16_t> samples = render(music, kRate);
    EXPECT_EQ(music.beeper().variables().currentTune, 1);
    int peak = 0;
    for (std::int16_t s : samples) peak = std::max(peak, std::abs(int{s}));
    // At gain 1 the speaker's level must be above 3000 and no more than 4000.
    EXPECT_GT(peak, 3000);
    EXPECT_LE(peak, 4000);
    // 1193182 / 2712 is about 439.96 Hz.
    EXPECT_NEAR(measuredFrequency(samples, kRate / 10), 1193182.0 / 2712, 0.3);
}

TEST(Music, TheActiveDriverTicksAt70086HzOfTheSampleClock) {
    Music music(kRate);
    ASSERT_TRUE(music.load({}, beeperImage()));
    int ticks = 0;
    // The hook counts each write to port 0x61 as one tick.
    music.beeper().setWriteHook([&](std::uint8_t port, std::uint8_t) { ticks += port == 0x61; });
    music.selectDriver(Music::kSpeaker);
    std::vector<std::int16_t> samples(kRate);
    // One hundred seconds of 48000 samples each, at gain 0, so the reused buffer stays zero.
    for (int second = 0; second < 100; ++second) music.mix(samples.data(), kRate, 0.0f);
    EXPECT_EQ(ticks, 7008);  // 7008.6: the first tick falls at sample 685
    // Gain 0 adds nothing but the music went on.
    for (std::int16_t s : samples) ASSERT_EQ(s, 0);
}

TEST(Music, LoadTakesEitherImage) {
    Music music(kRate);
    ::testing::internal::CaptureStderr();
    // An empty AdLib image is allowed as long as the beeper image loads, and nothing is printed.
    EXPECT_TRUE(music.load({}, beeperImage()));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(music.activeDriver(), Music::kAdlib);
    EXPECT_FALSE(music.adlib().loaded());
    // The silent AdLib side is active until the speaker is chosen.
    music.playTune(1, false);
    std::vector<std::int16_t> samples = render(music, 2000);
    for (std::int16_t s : samples) ASSERT_EQ(s, 0);
    music.selectDriver(Music::kSpeaker);
    // Selecting the speaker re-requests the remembered tune 1 through the map, which gives speaker
    // tune 3.
    EXPECT_EQ(music.beeper().variables().requestedTune, 3);
    // The image's divisor gives way to 16976; every channel starts inactive.
    EXPECT_EQ(music.beeper().variables().timerDivisor, 16976);

    Music none(kRate);
    ::testing::internal::CaptureStderr();
    // With a bad AdLib image and no beeper image, load fails and prints the AdLib error.
    EXPECT_FALSE(none.load({1, 2, 3}, {}));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "[error] adlib driver: not a Sonoglyphics driver image\n");
    std::vector<std::int16_t> untouched(100, 1234);
    // mix on music that never loaded leaves the caller's samples as they were.
    none.mix(untouched.data(), 100, 1.0f);
    for (std::int16_t s : untouched) ASSERT_EQ(s, 1234);
}

TEST(Music, TuneRequestsFollowTheActiveDriver) {
    Music music(kRate);
    ASSERT_TRUE(music.load(adlibImage(), beeperImage()));
    EXPECT_EQ(music.adlib().variables().timerDivisor, 16976);

    music.playTune(2, true);  // the jingle: AdLib only, not remembered
    EXPECT_EQ(music.adlib().variables().requestedTune, 2);
    EXPECT_EQ(music.rememberedTune(), 0);
    music.playTune(4, false);
    EXPECT_EQ(music.adlib().variables().requestedTune, 4);
    EXPECT_EQ(music.rememberedTune(), 4);
    // Requests are taken at the next tick; tune 4 is past the count, so no tune plays.
    music.tick();
    EXPECT_EQ(music.adlib().variables().currentTune, 0);  // above the image's three tunes

    music.playTune(3, false);
    music.tick();
    EXPECT_EQ(music.adlib().variables().currentTune, 3);
    // Switching restarts the remembered tune through the speaker's map: 3 -> 6.
    music.selectDriver(Music::kSpeaker);
    // The AdLib side is stopped, with its current tune and channel flags cleared.
    EXPECT_EQ(music.adlib().variables().currentTune, 0);
    EXPECT_EQ(music.adlib().channel(0).active, 0);
    EXPECT_EQ(music.beeper().variables().requestedTune, 6);
    music.tick();
    EXPECT_EQ(music.beeper().variables().currentTune, 6);
    // Selecting the active driver again restarts nothing.
    music.selectDriver(Music::kSpeaker);
    // The tick consumed the request for tune 6, and the second selection made no new request.
    EXPECT_EQ(music.beeper().variables().requestedTune, 0);

    // The speaker's tune for each game tune 0 to 9; while the speaker is active, every playTune
    // sends its entry.
    const std::uint8_t map[10] = {0, 3, 3, 6, 4, 7, 3, 1, 5, 2};
    for (int t = 0; t < 10; ++t) {
        music.playTune(static_cast<std::uint8_t>(t), false);
        EXPECT_EQ(music.beeper().variables().requestedTune, map[t]) << t;
    }
    music.playTune(1, false);
    music.playTune(10, false);  // never sent to the speaker, but remembered
    EXPECT_EQ(music.beeper().variables().requestedTune, 3);
    EXPECT_EQ(music.rememberedTune(), 10);
    // With the request cleared by hand, a jingle shows that it reaches neither the speaker nor the
    // remembered tune.
    music.beeper().requestTune(0);
    music.playTune(2, true);
    EXPECT_EQ(music.beeper().variables().requestedTune, 0);
    EXPECT_EQ(music.rememberedTune(), 10);
}

// extraTick(true) ticks only the AdLib side, so with the speaker active it does nothing there,
// while extraTick(false) ticks the speaker once.
TEST(Music, ExtraTicksSkipTheSpeakerWhenAdlibOnly) {
    Music music(kRate);
    ASSERT_TRUE(music.load(adlibImage(), beeperImage()));
    int speakerTicks = 0;
    music.beeper().setWriteHook(
        [&](std::uint8_t port, std::uint8_t) { speakerTicks += port == 0x61; });
    music.selectDriver(Music::kSpeaker);
    speakerTicks = 0;
    music.extraTick(true);
    EXPECT_EQ(speakerTicks, 0);
    music.extraTick(false);
    EXPECT_EQ(speakerTicks, 1);

    music.selectDriver(Music::kAdlib);
    music.playTune(1, false);
    music.extraTick(true);
    // The extra AdLib tick took the request for tune 1.
    EXPECT_EQ(music.adlib().variables().currentTune, 1);
}

TEST(Music, MixAddsScaledMusicAndClamps) {
    // Both instances use the same core and play the same tune, so the twin's output can be
    // predicted from this one's.
    Music music(kRate, Music::Chip::Core::kMameYm3812);
    ASSERT_TRUE(music.load(adlibImage(), beeperImage()));
    music.selectDriver(Music::kSpeaker);
    music.playTune(7, false);
    std::vector<std::int16_t> quiet(kRate, 0);
    Music twin(kRate, Music::Chip::Core::kMameYm3812);
    ASSERT_TRUE(twin.load(adlibImage(), beeperImage()));
    twin.selectDriver(Music::kSpeaker);
    twin.playTune(7, false);
    std::vector<std::int16_t> loud(kRate, 30000);
    music.mix(quiet.data(), kRate, 1.0f);
    twin.mix(loud.data(), kRate, 2.0f);
    bool clamped = false;
    for (int i = 0; i < kRate; ++i) {
        // The twin's buffer started at 30000 and was mixed at gain 2, so each sample should be
        // 30000 plus twice the first render, clamped to the int16 range; the tolerance of 2.0
        // allows for rounding.
        const float expected = std::clamp(30000.0f + quiet[i] * 2.0f, -32768.0f, 32767.0f);
        ASSERT_NEAR(loud[i], expected, 2.0) << i;
        clamped |= loud[i] == 32767;
    }
    // At least one sample must have hit the upper clamp, or clamping went untested.
    EXPECT_TRUE(clamped);
}

}  // namespace

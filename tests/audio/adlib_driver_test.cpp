#include "audio/adlib_driver.h"

#include <gtest/gtest.h>

#include "driver_image_builder.h"

namespace {

using audio::AdlibDriver;
using audio_test::Bytes;
using audio_test::cat;
using audio_test::delay;
using audio_test::ImageBuilder;
using audio_test::Tune;

struct Write {
    int reg;
    int value;
    bool operator==(const Write&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Write& w) {
    return out << "(" << std::hex << w.reg << "," << w.value << ")" << std::dec;
}

using Writes = std::vector<Write>;

// The writes of sine instrument 0 being loaded on OPL channel 0 (operators 0 and 3).
const Writes kLoadSine = {{0x60, 0xF0}, {0x63, 0xF0}, {0x80, 0x00}, {0x83, 0x00}, {0xE0, 0x00},
                          {0xE3, 0x00}, {0xC0, 0x01}, {0x20, 0x21}, {0x23, 0x21}};
// Key 69 on channel 0 (F-number 0x244, block 4), then the full-volume levels.
const Writes kNote69 = {{0xA0, 0x44}, {0xB0, 0x32}, {0x43, 0x00}, {0x40, 0x3F}};

class AdlibTest : public ::testing::Test {
  protected:
    AdlibTest() : image(ImageBuilder::adlib()) {
        image.instrument(0, audio_test::sineInstrument());
    }

    // Loads the image with these tunes and the one-music-tick-per-tick divisor.
    void load(const std::vector<Tune>& tunes) {
        image.tunes(tunes);
        ASSERT_TRUE(driver.loadImage(image.build()));
        driver.setWriteHook([this](std::uint8_t reg, std::uint8_t value) {
            writes.push_back({reg, value});
        });
        driver.setTimerDivisor(audio_test::kAdlibUnitDivisor);
    }
    void loadOne(const Bytes& events) { load({Tune{71, 230, {seq(events)}}}); }
    // A channel's sequence: the starting delay 0, OPL channel 0, then the events.
    static Bytes seq(const Bytes& events) { return cat({{0x00, 0x80, 0x00}, events}); }

    Writes ticks(int n) {
        writes.clear();
        for (int i = 0; i < n; ++i) driver.tick();
        return writes;
    }
    Writes start(int tune = 1) {
        driver.requestTune(static_cast<std::uint8_t>(tune));
        return ticks(1);
    }

    ImageBuilder image;
    AdlibDriver driver;
    Writes writes;
};

TEST(AdlibImage, RefusedImagesLeaveTheModelAsItWas) {
    AdlibDriver driver;
    ImageBuilder first = ImageBuilder::adlib(4726);
    first.putWord(0x10D9, 0x0123);
    ASSERT_TRUE(driver.loadImage(first.build()));

    const auto refused = [&](const Bytes& bytes) {
        ::testing::internal::CaptureStderr();
        const bool ok = driver.loadImage(bytes);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(ok);
        EXPECT_EQ(err, "[error] adlib driver: not a Sonoglyphics driver image\n");
    };
    Bytes small = ImageBuilder::adlib(4725).build();
    refused(small);
    Bytes big = ImageBuilder::adlib(65537).build();
    refused(big);
    Bytes badSignature = ImageBuilder::adlib().build();
    badSignature[34] = '3';
    refused(badSignature);
    EXPECT_EQ(driver.variables().masterVolume, 0x0123);

    EXPECT_TRUE(driver.loadImage(ImageBuilder::adlib(65536).build()));
    EXPECT_EQ(driver.variables().masterVolume, 0x00FF);
}

TEST(AdlibImage, VariablesAndChannelRecordsAreTakenAtLoad) {
    ImageBuilder image = ImageBuilder::adlib();
    image.put(0x10D7, {0x50, 0x42, 0x80, 0x00, 0x03, 0x00, 0x02, 0x05, 0x07, 0x00, 0x60,
                       0x21, 0x00, 0x44, 0x33, 0x22, 0x11, 0x88, 0x77, 0x00, 0x00, 0x2A});
    // Channel record 2.
    image.put(0x10ED + 2 * 22, {0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 0x78, 0x56, 0x04, 0x3C, 0x01,
                                0x31, 0x09, 0x0C, 0x00, 0x15, 0x07, 0x64, 0x00, 0x01, 0x03, 0x50});
    AdlibDriver driver;
    ASSERT_TRUE(driver.loadImage(image.build()));
    const audio::AdlibVariables& v = driver.variables();
    EXPECT_EQ(v.timerDivisor, 0x4250);
    EXPECT_EQ(v.masterVolume, 0x0080);
    EXPECT_EQ(v.channelCount, 3);
    EXPECT_EQ(v.requestedTune, 2);
    EXPECT_EQ(v.currentTune, 5);
    EXPECT_TRUE(v.stop);
    EXPECT_EQ(v.tempo1, 0x60);
    EXPECT_EQ(v.tempo2, 0x21);
    EXPECT_EQ(v.increment, 0x11223344u);
    EXPECT_EQ(v.accumulator, 0x00007788u);
    EXPECT_EQ(v.lastSemitone, 0x2A);
    const audio::AdlibChannel& ch = driver.channel(2);
    EXPECT_EQ(ch.position, 0x1234);
    EXPECT_EQ(ch.wait, -2);
    EXPECT_EQ(ch.loopPoint, 0x5678);
    EXPECT_EQ(ch.oplChannel, 4);
    EXPECT_EQ(ch.note, 0x3C);
    EXPECT_EQ(ch.active, 1);
    EXPECT_EQ(ch.keyRegister, 0x31);
    EXPECT_EQ(ch.firstOperator, 9);
    EXPECT_EQ(ch.secondOperator, 12);
    EXPECT_EQ(ch.instrument, 0x1500);
    EXPECT_EQ(ch.instrumentNumber, 7);
    EXPECT_EQ(ch.volume, 0x64);
    EXPECT_EQ(ch.drumMode, 1);
    EXPECT_EQ(ch.bendRange, 3);
    EXPECT_EQ(ch.bend, 0x50);
}

TEST(AdlibImage, WithoutAnImageEveryCallIsIgnored) {
    AdlibDriver driver;
    int calls = 0;
    driver.setWriteHook([&](std::uint8_t, std::uint8_t) { ++calls; });
    driver.setTimerDivisor(16976);
    driver.requestTune(1);
    driver.requestStop();
    driver.tick();
    driver.silence();
    EXPECT_FALSE(driver.loaded());
    EXPECT_EQ(driver.variables().requestedTune, 0);
    EXPECT_EQ(calls, 0);
}

TEST_F(AdlibTest, StartingATuneSetsUpItsChannels) {
    load({Tune{71, 230, {cat({delay(5), {0x91}}), cat({delay(300), {0x91}})}},
          Tune{96, 33, {{0x00, 0x91}}}});
    EXPECT_TRUE(start(1).empty());
    const audio::AdlibVariables& v = driver.variables();
    EXPECT_EQ(v.currentTune, 1);
    EXPECT_EQ(v.requestedTune, 0);
    EXPECT_EQ(v.channelCount, 2);
    EXPECT_EQ(v.increment, 65536u);
    const audio::AdlibChannel& ch0 = driver.channel(0);
    const audio::AdlibChannel& ch1 = driver.channel(1);
    // Header at base + 3 + 2 * 2 = base + 7; the sequences follow its 7 bytes.
    EXPECT_EQ(ch0.loopPoint, ImageBuilder::kAdlibTuneBase + 14);
    EXPECT_EQ(ch0.position, ImageBuilder::kAdlibTuneBase + 15);
    EXPECT_EQ(ch0.wait, 4);  // the starting tick already counts
    EXPECT_EQ(ch1.position, ImageBuilder::kAdlibTuneBase + 16 + 2);
    EXPECT_EQ(ch1.wait, 299);
    for (const audio::AdlibChannel* ch : {&ch0, &ch1}) {
        EXPECT_EQ(ch->active, 1);
        EXPECT_EQ(ch->volume, 0x7F);
        EXPECT_EQ(ch->drumMode, 0);
        EXPECT_EQ(ch->bendRange, 2);
        EXPECT_EQ(ch->bend, 0x40);
        EXPECT_EQ(ch->instrumentNumber, 0xFF);
    }
    ticks(4);
    EXPECT_EQ(ch0.active, 1);
    ticks(1);
    EXPECT_EQ(ch0.active, 0);
    EXPECT_EQ(ch1.active, 1);

    // Tune 2 takes over: its tempo factors give the worked example's increment at 16976.
    driver.setTimerDivisor(16976);
    start(2);
    EXPECT_EQ(v.currentTune, 2);
    EXPECT_EQ(v.channelCount, 1);
    EXPECT_EQ(v.increment, 196934u);
    EXPECT_EQ(ch1.active, 0);
}

TEST_F(AdlibTest, RequestsOutsideTheTuneTableAreConsumedAndIgnored) {
    loadOne({0x92, 0x00, 0x00, 69, 0x7F, 0x7F, 0x98, 0x00});
    start(1);
    for (int tune : {0, 2, 255}) {
        start(tune);
        EXPECT_EQ(driver.variables().requestedTune, 0);
        EXPECT_EQ(driver.variables().currentTune, 1) << tune;
        EXPECT_EQ(driver.channel(0).active, 1) << tune;
    }
}

TEST(AdlibTunes, ATuneWithoutPointerTableStopsThePlayingOne) {
    ImageBuilder image = ImageBuilder::adlib();
    image.put(ImageBuilder::kAdlibTuneBase, {2, 0, 0});  // two tunes, no pointer table
    image.put(0x10DE, {1});                              // tune 1 playing
    image.putWord(0x10DB, 1);
    image.put(0x10ED + 0x0A, {0x01, 0x32});  // channel 0 active, key on
    AdlibDriver driver;
    ASSERT_TRUE(driver.loadImage(image.build()));
    Writes writes;
    driver.setWriteHook([&](std::uint8_t r, std::uint8_t v) { writes.push_back({r, v}); });
    driver.requestTune(2);
    driver.tick();
    EXPECT_EQ(writes, (Writes{{0xB0, 0x12}}));
    EXPECT_EQ(driver.channel(0).active, 0);
    EXPECT_EQ(driver.variables().currentTune, 2);
    EXPECT_EQ(driver.variables().channelCount, 1);
}

TEST_F(AdlibTest, NotesLoadInstrumentsAndSetFrequencyAndVolume) {
    loadOne(cat({{0x92, 0x00, 0x00}, {69, 0x7F}, delay(10), {0x91}}));
    Writes expected = kLoadSine;
    expected.insert(expected.end(), kNote69.begin(), kNote69.end());
    EXPECT_EQ(start(), expected);
    EXPECT_EQ(driver.channel(0).note, 69);
    EXPECT_EQ(driver.variables().lastSemitone, 69);
    EXPECT_TRUE(ticks(9).empty());
    EXPECT_EQ(ticks(1), (Writes{{0xB0, 0x12}}));  // 0x91: key off
    EXPECT_EQ(driver.channel(0).active, 0);
}

TEST_F(AdlibTest, VolumeArithmeticAndKeyScaleBits) {
    // Instrument 1: levels 0x20 / 0x60, key-scale bits 2 (first) and 1 (second), additive.
    image.instrument(1, {0xF0, 0xF0, 0, 0, 0x21, 0x21, 0, 0, 24, 0x01, 0x20, 0x60, 0x21, 0, 0, 0});
    // Instrument 2: the same in FM connection: the first level goes out raw.
    image.instrument(2, {0xF0, 0xF0, 0, 0, 0x21, 0x21, 0, 0, 24, 0x00, 0x20, 0x60, 0x21, 0, 0, 0});
    image.putWord(0x10D9, 0x0180);
    loadOne({0x92, 0x01, 0x00, 0x96, 0x50, 0x00, 60, 100, 0x00, 0x92, 0x02, 0x00, 0x96, 0x50, 0x00,
             60, 100, 0x10, 0x91});
    Writes w = start();
    // level(0x60) = 72 -> attenuation 27; level(0x20) = 24 -> 51; raw 0x20 -> 63 - 16 = 47.
    const Writes volume1 = {{0x43, 0x40 | 27}, {0x40, 0x80 | 51}};
    const Writes volume2 = {{0x40, 0x80 | 47}};
    ASSERT_GE(w.size(), 4u);
    EXPECT_EQ(Writes(w.begin() + 11, w.begin() + 13), volume1);
    EXPECT_EQ(Writes(w.end() - 1, w.end()), volume2);
}

TEST_F(AdlibTest, EveryCommand) {
    struct Case {
        const char* name;
        Bytes events;  // after instrument 0 and note 60 (delay 0) on channel 0
        Writes writes;
    };
    const Bytes prelude = {0x92, 0x00, 0x00, 60, 0x7F, 0x00};
    const Case cases[] = {
        {"90 same note: key off", {0x90, 60, 0x00, 0x94, 0x05}, {{0xB0, 0x11}}},
        {"90 other note", {0x90, 61, 0x05}, {}},
        {"91 ends", {0x91}, {{0xB0, 0x11}}},
        {"93 tempo", {0x93, 0x10, 0x05}, {}},
        {"94 nothing", {0x94, 0x05}, {}},
        // A semitone up (32 steps of bend times range 2 is 64 fine steps): key 61, same block.
        {"95 bend with key on", {0x95, 0x60, 0x05}, {{0xA0, 0x6D}}},
        {"95 bend with key off", {0x99, 0x00, 0x95, 0x60, 0x05}, {{0xB0, 0x11}}},
        {"96 volume at next note",
         {0x96, 0x00, 0x00, 60, 0x7F, 0x05},
         {{0xB0, 0x11}, {0xB0, 0x31}, {0x43, 0x3F}}},
        {"99 key off", {0x99, 0x05}, {{0xB0, 0x11}}},
        {"9B operand skipped", {0x9B, 0x3C, 0x05}, {}},
        // The key off before the note goes to the new channel: the driver's order.
        {"80..8F channel",
         {0x83, 0x00, 69, 0x7F, 0x05},
         {{0xB3, 0x11}, {0xA3, 0x44}, {0xB3, 0x32}, {0x4B, 0x00}, {0x48, 0x3F}}},
        {"FF nothing", {0xFF, 0x05}, {}},
        {"9D ends", {0x9D}, {{0xB0, 0x11}}},
        {"FE ends", {0xFE}, {{0xB0, 0x11}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadOne(cat({prelude, c.events, {0x91}}));
        Writes w = start();
        ASSERT_GE(w.size(), 13u);
        EXPECT_EQ(Writes(w.begin() + 13, w.end()), c.writes);
    }
}

TEST_F(AdlibTest, CommandsThatChangeTheChannel) {
    loadOne({0x92, 0x00, 0x00, 0x93, 0x73, 0x00, 0x96, 0x40, 0x00, 0x97, 0x01, 0x05, 0x91});
    start();
    EXPECT_EQ(driver.variables().tempo2, 0x73);
    EXPECT_EQ(driver.variables().increment, audio::tempoIncrement(1096, 71, 0x73, 4));
    EXPECT_EQ(driver.channel(0).volume, 0x40);
    EXPECT_EQ(driver.channel(0).drumMode, 1);
    EXPECT_EQ(driver.channel(0).instrumentNumber, 0);
    EXPECT_EQ(driver.channel(0).instrument, ImageBuilder::kAdlibInstrumentBase + 0x80);
}

TEST_F(AdlibTest, LoopsAndTheIdleSequence) {
    // 9C marks the loop after the instrument; 98 jumps back to play the note again.
    loadOne({0x92, 0x00, 0x00, 0x9C, 0x00, 69, 0x7F, 0x02, 0x99, 0x02, 0x98, 0x00});
    start();
    const std::uint16_t loop = driver.channel(0).loopPoint;
    EXPECT_EQ(loop, ImageBuilder::kAdlibTuneBase + 10 + 7);  // after the 9C, on its delay
    EXPECT_EQ(ticks(2), (Writes{{0xB0, 0x12}}));
    EXPECT_EQ(ticks(2), (Writes{{0xB0, 0x32}}));  // the same note again: only key on differs
    EXPECT_EQ(driver.channel(0).active, 1);

    loadOne({0x9A, 0x00});
    start();
    // After the jump the delay is read at 0x10D0 itself, so the idle event byte 0xFF is the
    // first byte of a four-byte delay; the channel then waits on the idle sequence's 0x9A.
    EXPECT_EQ(driver.channel(0).position, 0x10D4);
    EXPECT_EQ(driver.channel(0).wait, 10420223 - 1);
    EXPECT_EQ(driver.channel(0).active, 1);
}

TEST_F(AdlibTest, DrumModePicksInstrumentsThroughTheDrumMap) {
    image.instrument(2, audio_test::sineInstrument(48));  // fixed key 48
    image.drum(36, 2);
    loadOne({0x92, 0x00, 0x00, 0x97, 0x01, 0x00, 36, 0x7F, 0x01, 36, 0x7F, 0x05, 0x91});
    Writes w = start();
    EXPECT_EQ(driver.channel(0).instrumentNumber, 2);
    EXPECT_EQ(driver.channel(0).note, 48);
    EXPECT_EQ(driver.channel(0).instrument, ImageBuilder::kAdlibInstrumentBase + 0x80 + 32);
    // Instrument 2 differs from 0 only in byte 8, which is no register: nothing new is loaded,
    // and key 48 is C3 (block 3, F-number 0x159).
    EXPECT_EQ(Writes(w.begin() + 9, w.end()),
              (Writes{{0xA0, 0x59}, {0xB0, 0x2D}, {0x43, 0x00}, {0x40, 0x3F}}));
    // The same drum again: the instrument is not reloaded; only the key goes off and on.
    EXPECT_EQ(ticks(1), (Writes{{0xB0, 0x0D}, {0xB0, 0x2D}}));
}

TEST_F(AdlibTest, FrequencyTableHalvesLowSemitonesAndCarriesTheNextBlockFlag) {
    image.putWord(0x08BB + 2 * 640, 0x8000 | 0x0155);  // key 70 with the next-block flag
    loadOne({0x92, 0x00, 0x00, 5, 0x7F, 0x00, 70, 0x7F, 0x05, 0x91});
    Writes w = start();
    ASSERT_EQ(w.size(), 9u + 4 + 3);
    EXPECT_EQ(Writes(w.begin() + 9, w.begin() + 11), (Writes{{0xA0, 0xE6}, {0xB0, 0x20}}));
    EXPECT_EQ(driver.variables().lastSemitone, 70);
    // The next-block flag raises block 4 to 5.
    EXPECT_EQ(Writes(w.begin() + 13, w.end()), (Writes{{0xB0, 0x00}, {0xA0, 0x55}, {0xB0, 0x35}}));
}

TEST_F(AdlibTest, TheShadowFiltersUnchangedAndFirstFFWrites) {
    image.instrument(3, {0xFF, 0xF0, 0, 0, 0x21, 0x21, 0, 0, 24, 0x01, 0x00, 0x7F, 0, 0, 0, 0});
    loadOne({0x92, 0x03, 0x00, 0x92, 0x03, 0x00, 69, 0x7F, 0x05, 0x91});
    Writes w = start();
    Writes expected = {{0x63, 0xF0}, {0x80, 0x00}, {0x83, 0x00}, {0xE0, 0x00},
                       {0xE3, 0x00}, {0xC0, 0x01}, {0x20, 0x21}, {0x23, 0x21}};
    expected.insert(expected.end(), kNote69.begin(), kNote69.end());
    EXPECT_EQ(w, expected);
    EXPECT_EQ(driver.memory().byte(0x0FD0 + 0x60), 0xFF);
    EXPECT_EQ(driver.memory().byte(0x0FD0 + 0xB0), 0x32);
}

TEST_F(AdlibTest, StopFlagNeedsAChannelCountOfOneToSixteen) {
    load({Tune{71, 230, {seq({0x92, 0x00, 0x00, 69, 0x7F, 0x7F, 0x98, 0x7F})}}, Tune{71, 230, {}}});
    start(1);
    driver.requestStop();
    EXPECT_EQ(ticks(1), (Writes{{0xB0, 0x12}}));
    EXPECT_FALSE(driver.variables().stop);
    EXPECT_EQ(driver.variables().currentTune, 0);
    EXPECT_EQ(driver.channel(0).active, 0);

    start(2);  // no channels: count 0
    driver.requestStop();
    ticks(3);
    EXPECT_TRUE(driver.variables().stop);
    EXPECT_EQ(driver.variables().currentTune, 2);
}

TEST_F(AdlibTest, SilenceKeysOffEverySlot) {
    image.put(0x10ED + 9 * 22 + 8, {0x05});     // slot 9: OPL channel 5
    image.put(0x10ED + 9 * 22 + 0x0B, {0x2A});  // key on
    image.put(0x10ED + 9 * 22 + 0x0A, {0x01});  // active
    loadOne({0x92, 0x00, 0x00, 69, 0x7F, 0x7F, 0x98, 0x7F});
    start();
    driver.requestTune(1);
    writes.clear();
    driver.silence();
    EXPECT_EQ(writes, (Writes{{0xB0, 0x12}, {0xB5, 0x0A}}));
    EXPECT_EQ(driver.variables().requestedTune, 0);
    EXPECT_EQ(driver.variables().currentTune, 0);
    EXPECT_EQ(driver.channel(0).active, 0);
    EXPECT_EQ(driver.channel(9).active, 0);
}

TEST_F(AdlibTest, EventStreamsWrapAroundTheSegment) {
    image = ImageBuilder::adlib(65536);
    image.instrument(0, audio_test::sineInstrument());
    image.tunes({Tune{71, 230, {{0x91}}}});
    // The channel's offset from the tune base reaches 0xFFFD; the stream runs on at 0x0000.
    image.putWord(ImageBuilder::kAdlibTuneBase + 3 + 2 + 3,
                  static_cast<std::uint16_t>(0xFFFD - ImageBuilder::kAdlibTuneBase));
    image.put(0xFFFD, {0x00, 0x80, 0x00});
    image.put(0x0000, {0x92, 0x00, 0x00, 69, 0x7F, 0x03, 0x91});
    ASSERT_TRUE(driver.loadImage(image.build()));
    driver.setWriteHook([this](std::uint8_t r, std::uint8_t v) { writes.push_back({r, v}); });
    driver.setTimerDivisor(audio_test::kAdlibUnitDivisor);
    Writes expected = kLoadSine;
    expected.insert(expected.end(), kNote69.begin(), kNote69.end());
    EXPECT_EQ(start(), expected);
    EXPECT_EQ(driver.channel(0).position, 6);
}

// A tick reads at most 1024 events of a channel; one stopped there with its wait still owed reads
// on at the next tick instead of freezing with its key on.
TEST_F(AdlibTest, AChannelStoppedByTheEventBoundReadsOnAtTheNextTick) {
    Bytes events = {0x92, 0x00, 0x00};
    for (int i = 0; i < 1100; ++i) events.insert(events.end(), {0xFF, 0x00});
    loadOne(cat({events, {69, 0x7F}, delay(100), {0x91}}));
    EXPECT_EQ(start(), kLoadSine);  // the instrument and 1023 place holders
    EXPECT_EQ(ticks(1), kNote69);
    EXPECT_EQ(driver.channel(0).wait, 100 - 1);

    // A loop that never waits plays its note again at every tick.
    image = ImageBuilder::adlib();
    image.instrument(0, audio_test::sineInstrument());
    loadOne({0x92, 0x00, 0x00, 0x9C, 0x00, 69, 0x7F, 0x00, 0x98, 0x00});
    start();
    for (int tick = 0; tick < 5; ++tick) {
        const Writes w = ticks(1);
        ASSERT_FALSE(w.empty()) << "tick " << tick;
        EXPECT_EQ(w.back(), (Write{0xB0, 0x32})) << "tick " << tick;
        EXPECT_EQ(driver.channel(0).active, 1);
    }
}

}  // namespace

/*
 * Drives the beeper model through small generated images and checks the speaker port writes,
 * variables and channel records it leaves behind. The BeeperTest fixture builds one beeper image
 * with two instruments. load() puts each channel's events after a leading zero delay into a single
 * tune, loads the image, records every port write through the hook and sets the unit divisor, so
 * each tick() advances exactly one music tick. start() requests tune 1 and runs one tick, so
 * expectations count ticks from the tune's first read. ticks() clears the record first, so each
 * call returns only its own writes.
 */
#include "audio/beeper_driver.h"

#include <gtest/gtest.h>

#include "driver_image_builder.h"

namespace {

using audio::BeeperDriver;
using audio_test::Bytes;
using audio_test::cat;
using audio_test::delay;
using audio_test::ImageBuilder;
using audio_test::Tune;

// One port write as the write hook sees it; the defaulted equality lets whole write sequences be
// compared with EXPECT_EQ.
struct PortWrite {
    int port;
    int value;
    bool operator==(const PortWrite&) const = default;
};

// Prints a write as (port,value) in hex, so a failing comparison shows ports 42 and 61 as the
// driver uses them, then switches the stream back to decimal.
std::ostream& operator<<(std::ostream& out, const PortWrite& w) {
    return out << "(" << std::hex << w.port << "," << w.value << ")" << std::dec;
}

using PortWrites = std::vector<PortWrite>;

// 1193182 / 440 = 2711.8, which rounds to 2712, the builder's table entry for key 69.
constexpr std::uint16_t kA4 = 2712;  // PIT divisor of 440 Hz
// Key 57 is one octave below key 69, so its divisor is twice kA4's.
constexpr std::uint16_t kA3 = 5424;

class BeeperTest : public ::testing::Test {
  protected:
    // Instrument byte 9 is the note length in ticks, and byte 8 is a key offset added to each
    // note, as the key tests show; instrument 1 pairs +12 with length 0.
    BeeperTest() : image(ImageBuilder::beeper()) {
        image.instrument(0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0});   // 3 ticks
        image.instrument(1, {0, 0, 0, 0, 0, 0, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0});  // silent
    }
    // Each call rebuilds the tune table and reloads the whole image, so state from an earlier load
    // in the same test is dropped; setTimerDivisor comes after loadImage, which takes the divisor
    // from the image's variables.
    void load(const std::vector<Bytes>& channels) {
        // Tempo factors 248 and 248 with divisor 1164 make the increment exactly 65536, one music
        // tick per driver tick.
        Tune tune{248, 248, {}};
        // The leading 0x00 is each channel's first delay, read before its first event.
        for (const Bytes& events : channels) tune.channels.push_back(cat({{0x00}, events}));
        image.tunes({tune});
        ASSERT_TRUE(driver.loadImage(image.build()));
        driver.setWriteHook([this](std::uint8_t port, std::uint8_t value) {
            writes.push_back({port, value});
        });
        driver.setTimerDivisor(audio_test::kBeeperUnitDivisor);
    }
    PortWrites ticks(int n) {
        writes.clear();
        for (int i = 0; i < n; ++i) driver.tick();
        return writes;
    }
    PortWrites start() {
        driver.requestTune(1);
        return ticks(1);
    }

    ImageBuilder image;
    BeeperDriver driver;
    PortWrites writes;
};

// Accepted sizes run from 1780 through 65536 bytes and one byte either side fails; a failure
// prints one error line to stderr and leaves the driver unloaded.
TEST(BeeperImage, SizeBoundsAndMessage) {
    BeeperDriver driver;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(driver.loadImage(ImageBuilder::beeper(1779).build()));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "[error] beeper driver: not a Sonoglyphics driver image\n");
    EXPECT_FALSE(driver.loaded());
    EXPECT_TRUE(driver.loadImage(ImageBuilder::beeper(1780).build()));
    EXPECT_TRUE(driver.loadImage(ImageBuilder::beeper(65536).build()));
    EXPECT_FALSE(driver.loadImage(ImageBuilder::beeper(65537).build()));
}

// Loading copies the variable block at 0x0670 and the 18-byte channel records from 0x0696 into the
// model. Words and dwords are little-endian, so 0x50, 0x42 is divisor 0x4250. Channel 1's record
// holds position, a dword wait and the loop point, then the note at offset 9, active and sounding
// at 0x0A and 0x0B, the instrument at 0x0C, the divisor at 0x0F and the countdown at 0x11.
TEST(BeeperImage, VariablesAndChannelRecordsAreTakenAtLoad) {
    ImageBuilder image = ImageBuilder::beeper();
    image.put(0x0670, {0x50, 0x42, 0, 0, 0x03, 0x04, 0x01, 0, 0x30, 0x31, 0, 0x44, 0x33, 0x22, 0x11,
                       0x88, 0x77, 0x66, 0x55});
    image.put(0x068B, {0x34, 0x12, 0x09});
    image.put(0x0696 + 18, {0x10, 0x20, 0xFF, 0xFF, 0xFF, 0x7F, 0x30, 0x40, 0xEE, 0x3C, 0x01, 0x01,
                            0x00, 0x07, 0xEE, 0x98, 0x0A, 0x05});
    BeeperDriver driver;
    ASSERT_TRUE(driver.loadImage(image.build()));
    const audio::BeeperVariables& v = driver.variables();
    EXPECT_EQ(v.timerDivisor, 0x4250);
    EXPECT_EQ(v.requestedTune, 3);
    EXPECT_EQ(v.currentTune, 4);
    EXPECT_TRUE(v.stop);
    EXPECT_EQ(v.tempo1, 0x30);
    EXPECT_EQ(v.tempo2, 0x31);
    EXPECT_EQ(v.increment, 0x11223344u);
    EXPECT_EQ(v.accumulator, 0x55667788u);
    EXPECT_EQ(v.lastDivisor, 0x1234);
    EXPECT_EQ(v.roundRobin, 9);
    const audio::BeeperChannel& ch = driver.channel(1);
    EXPECT_EQ(ch.position, 0x2010);
    EXPECT_EQ(ch.wait, 0x7FFFFFFF);
    EXPECT_EQ(ch.loopPoint, 0x4030);
    EXPECT_EQ(ch.note, 0x3C);
    EXPECT_EQ(ch.active, 1);
    EXPECT_EQ(ch.sounding, 1);
    EXPECT_EQ(ch.instrument, 0x0700);
    EXPECT_EQ(ch.divisor, 0x0A98);
    EXPECT_EQ(ch.countdown, 5);
    // The port state is not read from the image: it starts at zero.
    EXPECT_EQ(driver.ports().port61, 0);
    EXPECT_EQ(driver.ports().divisor, 0);
}

// A fifth channel in the tune is never started, and a channel left active in the image is reset
// along with the others.
TEST_F(BeeperTest, StartingATuneClearsAllFourChannelsAndStartsAtMostFour) {
    // Channel 3 of the image is active and sounding before any tune.
    image.put(0x0696 + 3 * 18 + 0x0A, {0x01, 0x01});
    // Each sequence is 00 FF 81 48 91: the leading zero delay, a no-op, delay(200) in two bytes
    // and the end.
    const Bytes wait = cat({{0xFF}, delay(200), {0x91}});
    load({wait, wait, wait, wait, wait});
    EXPECT_EQ(driver.channel(3).active, 1);
    driver.requestTune(1);
    ticks(1);
    EXPECT_EQ(driver.variables().currentTune, 1);
    EXPECT_EQ(driver.variables().increment, 65536u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(driver.channel(i).active, 1) << i;
        EXPECT_EQ(driver.channel(i).sounding, 0) << i;
        // delay(200) was read when the tune started, and that first tick already took one off.
        EXPECT_EQ(driver.channel(i).wait, 199) << i;
    }
    // Count byte and pointer-table word take 3 bytes, the one tune pointer 2, the tune header 3
    // and the five channel pointers 10, so the first sequence begins 18 bytes past the tune base.
    const std::uint16_t first = ImageBuilder::kBeeperTuneBase + 5 + 3 + 10;
    // The loop point starts at the sequence's first byte, the leading delay; each sequence is 5
    // bytes, so channel 1 begins at first + 5.
    EXPECT_EQ(driver.channel(0).loopPoint, first);
    EXPECT_EQ(driver.channel(0).position, first + 4);  // past FF and delay(200)
    EXPECT_EQ(driver.channel(1).loopPoint, first + 5);

    // A tune number above the count is consumed and changes nothing.
    driver.requestTune(2);
    ticks(1);
    EXPECT_EQ(driver.variables().currentTune, 1);
    EXPECT_EQ(driver.channel(0).active, 1);
}

// Channel 0 plays key 69 and channel 1 plays key 57, both with instrument 0, which lasts three
// ticks.
TEST_F(BeeperTest, ChannelsShareTheSpeakerInTurn) {
    load({cat({{0x92, 0x00, 0x00, 69, 0x00}, delay(100), {0x91}}),
          cat({{0x92, 0x00, 0x00, 57, 0x00}, delay(100), {0x91}})});
    // The counter moves on first: channel 1, then channel 0 (2 and 3 are silent), then 1.
    EXPECT_EQ(start(), (PortWrites{{0x42, kA3 & 0xFF}, {0x42, kA3 >> 8}, {0x61, 0x03}}));
    EXPECT_EQ(ticks(1), (PortWrites{{0x42, kA4 & 0xFF}, {0x42, kA4 >> 8}, {0x61, 0x03}}));
    EXPECT_EQ(ticks(1), (PortWrites{{0x42, kA3 & 0xFF}, {0x42, kA3 >> 8}, {0x61, 0x03}}));
    EXPECT_EQ(driver.ports().divisor, kA3);
    // Both divisor bytes were written, so the low/high latch is back at the low byte.
    EXPECT_FALSE(driver.ports().expectHighByte);
    // Counter values 1, 4 and 5 picked channels 1, 0 and 1 modulo 4; values 2 and 3 were passed
    // over because those channels are silent.
    EXPECT_EQ(driver.variables().roundRobin, 5);
    // Three ticks of sound (instrument byte 9), then the gate bit goes.
    EXPECT_EQ(ticks(1), (PortWrites{{0x61, 0x02}}));
    // The countdown that instrument byte 9 started has reached zero, which cleared sounding; with
    // no channel sounding, each tick writes only 0x02 to port 0x61.
    EXPECT_EQ(driver.channel(0).sounding, 0);
    EXPECT_EQ(driver.channel(0).countdown, 0);
    EXPECT_EQ(ticks(1), (PortWrites{{0x61, 0x02}}));
}

TEST_F(BeeperTest, OneChannelKeepsTheTimerWhileItsDivisorStands) {
    // Note 69, delay 1, then note 69 again, so the second note is read on the second tick.
    load({cat({{0x92, 0x00, 0x00, 69, 0x00, 0x01, 69, 0x00}, delay(100), {0x91}})});
    start();
    // The same divisor again: only the gate is written.
    EXPECT_EQ(ticks(1), (PortWrites{{0x61, 0x03}}));
}

TEST_F(BeeperTest, KeysOutsideTheTableAndSilentInstruments) {
    // Key 20 + 0 is below 24, key 127 + 12 wraps to 139: both outside; instrument 1 has
    // length 0 and never sounds.
    load({cat({{0x92, 0x00, 0x00, 20, 0x00}, delay(10), {0x91}}),
          cat({{0x92, 0x01, 0x00, 57, 0x00}, delay(10), {0x91}}),
          cat({{0x92, 0x00, 0x00, 119, 0x00}, delay(10), {0x91}})});
    start();
    EXPECT_EQ(driver.channel(0).sounding, 0);
    EXPECT_EQ(driver.channel(0).divisor, 0);
    EXPECT_EQ(driver.channel(0).countdown, 3);  // set by the note all the same
    EXPECT_EQ(driver.channel(1).sounding, 0);
    EXPECT_EQ(driver.channel(1).divisor, 5424 / 2);  // key 57 + 12 = 69
    // Key 119 + 0 is still inside the table, so this channel sounds.
    EXPECT_EQ(driver.channel(2).sounding, 1);
    EXPECT_EQ(driver.channel(2).divisor, 151);  // key 119, the table's last entry
}

// Each case loads a fresh tune, runs one tick and checks channel 0 after the commands that follow
// a note 69 with delay 0, so every command here is read during that first tick.
TEST_F(BeeperTest, EveryCommand) {
    struct Case {
        const char* name;
        Bytes events;  // after instrument 0 and note 69 (delay 0)
        int note, sounding, active, currentTune;
    };
    const Case cases[] = {
        {"90 same note silences", {0x90, 69, 0x05}, 0, 0, 1, 1},
        {"90 other note", {0x90, 70, 0x05}, 69, 1, 1, 1},
        {"91 ends the last channel", {0x91}, 0, 0, 0, 0},
        {"94 95 96 nothing", {0x94, 0x00, 0x95, 0x00, 0x96, 0x05}, 69, 1, 1, 1},
        {"97 9B 9D skip operands",
         {0x97, 0x45, 0x00, 0x9B, 0x45, 0x00, 0x9D, 0x45, 0x45, 0x05},
         69,
         1,
         1,
         1},
        {"99 silences", {0x99, 0x05}, 0, 0, 1, 1},
        {"80..8F and FF nothing", {0x85, 0x00, 0xFF, 0x05}, 69, 1, 1, 1},
        {"9E ends", {0x9E}, 0, 0, 0, 0},
        {"FE ends", {0xFE}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The trailing 0x91 ends any case whose events do not end the channel themselves; the 0x05
        // in most cases is the delay after the command.
        load({cat({{0x92, 0x00, 0x00, 69, 0x00, 0x00}, c.events, {0x91}})});
        start();
        const audio::BeeperChannel& ch = driver.channel(0);
        EXPECT_EQ(ch.note, c.note);
        EXPECT_EQ(ch.sounding, c.sounding);
        EXPECT_EQ(ch.active, c.active);
        EXPECT_EQ(driver.variables().currentTune, c.currentTune);
        // Only a channel that is still active went on to read a delay: 5 was read and the tick
        // took one off.
        if (c.active) {
            EXPECT_EQ(ch.wait, 4);  // the following delay was read
        }
    }
}

// Channel 0 ends at once while channel 1 still waits out delay(10); the tune stays current until
// its last active channel ends.
TEST_F(BeeperTest, EndingOneOfTwoChannelsKeepsTheTune) {
    load({{0x92, 0x00, 0x00, 69, 0x00, 0x00, 0x91}, cat({{0xFF}, delay(10), {0x91}})});
    start();
    EXPECT_EQ(driver.channel(0).active, 0);
    EXPECT_EQ(driver.channel(0).sounding, 0);
    EXPECT_EQ(driver.variables().currentTune, 1);
    // Within ten more ticks channel 1 reaches its 0x91, and with no active channel left the
    // current tune drops to 0.
    ticks(10);
    EXPECT_EQ(driver.variables().currentTune, 0);
}

// Channel 0 picks instrument 3, sets tempo2 to 0x7C with 0x93, marks a loop with 0x9C and jumps
// back with 0x98; channel 1 goes straight to the idle sequence with 0x9A.
TEST_F(BeeperTest, InstrumentsTempoLoopsAndIdle) {
    load({{0x92, 0x03, 0x00, 0x93, 0x7C, 0x00, 0x9C, 0x02, 0x98, 0x00}, {0x9A, 0x00}});
    start();
    // Beeper instruments are 16 bytes each with no offset, so instrument 3 sits 48 bytes past the
    // instrument base.
    EXPECT_EQ(driver.channel(0).instrument, ImageBuilder::kBeeperInstrumentBase + 48);
    EXPECT_EQ(driver.variables().tempo2, 0x7C);
    // The increment is recomputed from the same divisor and tempo1 with the new tempo2, using
    // factor 1 for the beeper.
    EXPECT_EQ(driver.variables().increment, audio::tempoIncrement(1164, 248, 0x7C, 1));
    const std::uint16_t loop = driver.channel(0).loopPoint;
    // The tune table takes 5 bytes, the header 3 and two channel pointers 4, so sequences start 12
    // bytes in; the byte after 0x9C, 8 bytes into channel 0, is its delay, and that becomes the
    // loop point.
    EXPECT_EQ(loop, ImageBuilder::kBeeperTuneBase + 12 + 8);
    ticks(3);
    EXPECT_EQ(driver.channel(0).position, loop + 1);  // 98 went back to the 9C's delay
    // 0x066B holds FF, a three-byte delay(0x1FFFFF) and 9A, so an idle channel rests on the 9A
    // through that long wait.
    EXPECT_EQ(driver.channel(1).position, 0x066B + 4);
}

// requestStop takes effect at the next tick, while silence() and clearActiveFlags() act at once;
// each part restarts tune 1 with start() first.
TEST_F(BeeperTest, StopSilenceAndClearingTheChannels) {
    load({cat({{0x92, 0x00, 0x00, 69, 0x00, 0x00, 0x98}, delay(100)})});
    start();
    driver.requestStop();
    // The next tick handles the stop request with two writes of 0x00 to port 0x61.
    EXPECT_EQ(ticks(1), (PortWrites{{0x61, 0x00}, {0x61, 0x00}}));
    EXPECT_EQ(driver.variables().currentTune, 0);
    EXPECT_FALSE(driver.variables().stop);
    EXPECT_EQ(driver.channel(0).active, 0);

    start();
    // A request is left pending before silence(), so that clearing it can be checked too.
    driver.requestTune(1);
    writes.clear();
    driver.silence();
    // silence() writes to port 0x61 once without any tick.
    EXPECT_EQ(writes, (PortWrites{{0x61, 0x00}}));
    EXPECT_EQ(driver.variables().requestedTune, 0);
    EXPECT_EQ(driver.variables().currentTune, 0);
    EXPECT_EQ(driver.channel(0).sounding, 0);

    start();
    // clearActiveFlags() touches only the active flags and leaves the sounding flag as it was.
    driver.clearActiveFlags();
    EXPECT_EQ(driver.channel(0).active, 0);
    EXPECT_EQ(driver.channel(0).sounding, 1);
}

// A tick reads at most 1024 events of a channel; one stopped there with its wait still owed reads
// on at the next tick instead of falling silent for good.
TEST_F(BeeperTest, AChannelStoppedByTheEventBoundReadsOnAtTheNextTick) {
    // A larger image is needed because 1100 FF 00 pairs take 2200 bytes past the tune base at
    // 0x0800, and the default 0x1000 bytes would wrap them; instrument 0 must then be put into the
    // new image again.
    image = ImageBuilder::beeper(0x2000);
    image.instrument(0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0});
    Bytes events = {0x92, 0x00, 0x00};
    // Each FF 00 pair is a no-op plus a zero delay, so reading never stops on a wait before the
    // bound.
    for (int i = 0; i < 1100; ++i) events.insert(events.end(), {0xFF, 0x00});
    load({cat({events, {69, 0x00}, delay(100), {0x91}})});
    EXPECT_EQ(start(), (PortWrites{{0x61, 0x00}}));  // nothing sounds yet
    // The second tick reads on to the note and sounds it.
    EXPECT_EQ(ticks(1), (PortWrites{{0x42, kA4 & 0xFF}, {0x42, kA4 >> 8}, {0x61, 0x03}}));
    EXPECT_EQ(driver.channel(0).wait, 100 - 1);
}

}  // namespace

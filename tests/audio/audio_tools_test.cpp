/*
 * Tests the audio tools that turn the two driver images under a data root into sound or register
 * traces: wavHeader builds a 16-bit mono WAV header, parseDriverLog reads a text log of timed
 * driver commands, replayOplLog feeds such a log to a driver and writes each port or register
 * write with its step, and renderTune plays one tune into a WAV file. The fixture writes both
 * images into a fresh temporary folder, and each tool gets that folder as its data root. Each test
 * checks the exit code, the exact log lines on stderr, the bytes written, and that no .tmp file is
 * left behind.
 */
#include "audio/audio_tools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>

#include "driver_image_builder.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using audio_test::Bytes;
using audio_test::cat;
using audio_test::delay;
using audio_test::ImageBuilder;
using audio_test::Tune;
using testing_support::readBytes;
using testing_support::TempDir;
using testing_support::writeBytes;

// A data root holding both driver images; tune 1 of each is one short A4.
class AudioToolsTest : public ::testing::Test {
  protected:
    // Tune 1's AdLib sequence is delay 0 and OPL channel 0, instrument 0, note 69 at volume 0x7F,
    // a delay of 5 and the end byte 0x91, so it keys on at its first tick and off five ticks
    // later.
    AudioToolsTest() {
        ImageBuilder adlib = ImageBuilder::adlib();
        adlib.instrument(0, audio_test::sineInstrument());
        adlib.tunes({Tune{
            71, 230, {cat({{0x00, 0x80, 0x00, 0x92, 0x00, 0x00, 69, 0x7F}, delay(5), {0x91}})}}});
        writeBytes(dir / "assets/audio/adlib.dat", adlib.build());
        ImageBuilder beeper = ImageBuilder::beeper();
        beeper.instrument(0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0});
        beeper.tunes({Tune{248, 248, {{0x00, 0x92, 0x00, 0x00, 69, 0x00, 0x05, 0x91}}}});
        writeBytes(dir / "assets/audio/beeper.dat", beeper.build());
    }

    // Both helpers write the log to driver.log in the folder and replay it with that folder as the
    // data root; the return value is the tool's exit code, 0 or 1 in these tests.
    int replay(const std::string& log, bool beeper = false) { return replayTo(log, out(), beeper); }
    int replayTo(const std::string& log, const std::string& target, bool beeper = false) {
        testing_support::writeText(dir / "driver.log", log);
        return audio::replayOplLog(dir.path(), (dir / "driver.log").string(), target, beeper);
    }
    std::string out() const { return (dir / "out.txt").string(); }
    std::string output() const { return testing_support::readTextFile(dir / "out.txt"); }
    // Whether a temporary file of an output was left anywhere in the folder.
    bool temporaryLeft() const {
        for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
            if (entry.path().extension() == ".tmp") return true;
        }
        return false;
    }

    TempDir dir;
};

// The argument is a sample count: 48000 samples of 2 bytes give a data size of 96000 (00 77 01 00)
// and a RIFF size of 96000 + 36 = 96036 (24 77 01 00), with rate 48000 (80 BB) and byte rate
// 96000.
TEST(WavHeader, ByteForByte) {
    const Bytes expected = {'R', 'I', 'F',  'F',  0x24, 0x77, 0x01, 0x00, 'W',  'A',  'V',
                            'E', 'f', 'm',  't',  ' ',  16,   0,    0,    0,    1,    0,
                            1,   0,   0x80, 0xBB, 0,    0,    0x00, 0x77, 0x01, 0x00, 2,
                            0,   16,  0,    'd',  'a',  't',  'a',  0x00, 0x77, 0x01, 0x00};
    EXPECT_EQ(audio::wavHeader(48000), expected);
    const Bytes empty = audio::wavHeader(0);
    // With no samples the RIFF size is the bare 36 and the data size is 0.
    EXPECT_EQ(Bytes(empty.begin() + 4, empty.begin() + 8), (Bytes{36, 0, 0, 0}));
    EXPECT_EQ(Bytes(empty.begin() + 40, empty.end()), (Bytes{0, 0, 0, 0}));
}

// Only lowercase c lines become commands, split on spaces or tabs with a trailing CR dropped; a
// missing field reads 0, as does one that is not wholly a number ('extra', '12abc', 'nine') or
// overflows (99999999999), fields past the fourth are ignored, and a negative step is kept.
TEST(DriverLogParsing, FieldsAreLenientAndStepsOnlyRaiseTheEnd) {
    std::istringstream in(
        "c 0 2 0 16976\n"
        "c\t10  4 1\r\n"
        "x 500 whatever\n"
        "\n"
        "c 12 7 extra fields 9 9\n"
        "C 900 4 1 0\n"
        "c -5 4 2 0\n"
        "c 20 4 12abc 99999999999\n"
        "c nine 3\n");
    const audio::DriverLog log = audio::parseDriverLog(in);
    // The uppercase C line is no command, yet its step 900 is the end: the end is the largest step
    // seen, not the last one.
    EXPECT_EQ(log.lastStep, 900);
    const std::vector<audio::DriverCommand> expected = {
        {0, 2, 0, 16976}, {10, 4, 1, 0}, {12, 7, 0, 0}, {-5, 4, 2, 0}, {20, 4, 0, 0}, {0, 3, 0, 0}};
    EXPECT_EQ(log.commands, expected);
    std::istringstream empty("");
    EXPECT_EQ(audio::parseDriverLog(empty).lastStep, 0);
}

TEST_F(AudioToolsTest, RenderTuneWritesAMonoWav) {
    const std::string wav = (dir / "tune.wav").string();
    ::testing::internal::CaptureStderr();
    // 0.5 s at 48000 Hz is 24000 samples, so 44 header bytes and 48000 data bytes; a peak above
    // 1000 shows the note sounded.
    EXPECT_EQ(audio::renderTune(dir.path(), 1, 0.5, wav, false), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "[info] tune 1 (AdLib), 0.5 s -> " + wav + "\n");
    const Bytes bytes = readBytes(wav);
    ASSERT_EQ(bytes.size(), 44u + 48000);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 44), audio::wavHeader(24000));
    EXPECT_FALSE(temporaryLeft());
    int peak = 0;
    for (std::size_t i = 44; i < bytes.size(); i += 2) {
        peak =
            std::max(peak, std::abs(int{static_cast<std::int16_t>(bytes[i] | bytes[i + 1] << 8)}));
    }
    EXPECT_GT(peak, 1000);

    ::testing::internal::CaptureStderr();
    // Zero seconds gives a header alone, even for tune 12, which the one-tune PC speaker image
    // does not hold.
    EXPECT_EQ(audio::renderTune(dir.path(), 12, 0.0, wav, true), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "[info] tune 12 (PC speaker), 0.0 s -> " + wav + "\n");
    EXPECT_EQ(readBytes(wav), audio::wavHeader(0));
}

TEST_F(AudioToolsTest, RenderTuneRefusesBadLengthsMissingImagesAndUnwritablePaths) {
    const std::string wav = (dir / "tune.wav").string();
    // 44740 s is 2,147,520,000 samples at 48000 Hz, just past 2,147,483,647; every refused length
    // names --seconds, and no file is created.
    for (double seconds :
         {-1.0, std::nan(""), 44740.0, 1e300, std::numeric_limits<double>::infinity()}) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(audio::renderTune(dir.path(), 1, seconds, wav, false), 1) << seconds;
        EXPECT_NE(::testing::internal::GetCapturedStderr().find("--seconds"), std::string::npos);
    }
    EXPECT_FALSE(fs::exists(wav));

    ::testing::internal::CaptureStderr();
    EXPECT_EQ(audio::renderTune(dir.path(), 1, 1.0, (dir / "no/such/folder/t.wav").string(), false),
              1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "[error] cannot write " + (dir / "no/such/folder/t.wav").string() + "\n");

    // With beeper.dat missing even an AdLib render fails, though an empty or refused beeper image
    // does not stop one, as a later test shows.
    fs::remove(dir / "assets/audio/beeper.dat");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(audio::renderTune(dir.path(), 1, 1.0, wav, false), 1);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("[error] no assets/audio/beeper.dat\n"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(wav));
}

TEST_F(AudioToolsTest, ReplayWritesEveryRegisterWriteWithItsStep) {
    // The divisor before the first tick; tune 1 asked for after tick 10 and started by tick 11.
    EXPECT_EQ(replay("c 0 2 0 1096\nc 10 4 1 0\nx 17\n"), 0);
    // Each line is w, the step, then the register and value in two-digit hex; the note's delay of
    // 5 counts from step 11, so the key off B0 12 lands at step 16, and nothing follows up to step
    // 17.
    EXPECT_EQ(output(),
              "w 11 60 F0\nw 11 63 F0\nw 11 80 00\nw 11 83 00\nw 11 E0 00\nw 11 E3 00\n"
              "w 11 C0 01\nw 11 20 21\nw 11 23 21\nw 11 A0 44\nw 11 B0 32\nw 11 43 00\n"
              "w 11 40 3F\nw 16 B0 12\n");
}

TEST_F(AudioToolsTest, ReplayOfTheBeeperWritesThePortEveryStep) {
    // Port 61 is written at every step from 1 to the end, changed or not.
    EXPECT_EQ(replay("x 3\ny 1\n", true), 0);
    EXPECT_EQ(output(), "w 1 61 00\nw 2 61 00\nw 3 61 00\n");
    // Tune 1, asked for at step 1, starts at step 2 with two writes to port 42 before 61 changes.
    EXPECT_EQ(replay("c 0 2 0 1164\nc 0 0\nc 1 4 1\nx 5\n", true), 0);
    EXPECT_EQ(output(),
              "w 1 61 00\nw 2 42 98\nw 2 42 0A\nw 2 61 03\nw 3 61 03\nw 4 61 02\nw 5 61 02\n");
}

TEST_F(AudioToolsTest, ReplayStopsAtACommandItDoesNotModel) {
    ::testing::internal::CaptureStderr();
    // Tune 1, asked for at step 0, starts at step 1; command 3 at step 12 fails the run, and the
    // request at step 13 is never reached.
    EXPECT_EQ(replay("c 0 2 0 1096\nc 0 4 1\nc 12 3\nc 13 4 1\n"), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[error] driver command 3 not modelled\n");
    const std::string text = output();
    EXPECT_EQ(text.rfind("w 1 60 F0\n", 0), 0u);  // the lines before it stay
    EXPECT_EQ(text.find("w 12"), std::string::npos);
}

// A device is written, not replaced; a link is written through and stays a link.
TEST_F(AudioToolsTest, OutputsGoThroughDevicesAndLinks) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(replayTo("c 0 2 0 1096\nc 0 4 1\nx 20\n", "/dev/null"), 0);
    EXPECT_EQ(audio::renderTune(dir.path(), 1, 0.1, "/dev/null", false), 0);
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(fs::is_character_file("/dev/null"));

    // The link is made before its target folder exists; 0.1 s is 4800 samples, so the target gets
    // 44 + 9600 bytes while the link stays a link.
    fs::create_symlink("kept/tune.wav", dir / "tune.wav");
    fs::create_directories(dir / "kept");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(audio::renderTune(dir.path(), 1, 0.1, (dir / "tune.wav").string(), false), 0);
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(fs::is_symlink(dir / "tune.wav"));
    EXPECT_EQ(readBytes(dir / "kept/tune.wav").size(), 44u + 9600);
    EXPECT_FALSE(temporaryLeft());
}

TEST_F(AudioToolsTest, ReplayEdgeCases) {
    // An empty log still succeeds and leaves an empty output.
    EXPECT_EQ(replay(""), 0);
    EXPECT_EQ(output(), "");
    // A command whose step lies behind an earlier one is never applied, nor any after it.
    EXPECT_EQ(replay("c 0 2 0 1096\nc 5 2 0 1096\nc 3 4 1\nc 6 4 1\nx 20\n"), 0);
    EXPECT_EQ(output(), "");

    // An output that cannot be written fails the run; a device is never replaced by a file.
    testing_support::writeText(dir / "driver.log", "c 0 2 0 1096\nx 2\n");
    fs::create_directories(dir / "afolder");
    // A folder, /dev/full, which fails every write, and a path under missing folders are each
    // refused with the same message, leave no .tmp behind, and leave /dev/full a device.
    for (const std::string& target : {(dir / "afolder").string(), std::string("/dev/full"),
                                      (dir / "no/such/folder/o.txt").string()}) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(audio::replayOplLog(dir.path(), (dir / "driver.log").string(), target, false), 1);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "[error] cannot write " + target + "\n");
        EXPECT_TRUE(fs::is_character_file("/dev/full"));
        EXPECT_FALSE(temporaryLeft());
    }
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(audio::renderTune(dir.path(), 1, 1.0, "/dev/full", false), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[error] cannot write /dev/full\n");
    EXPECT_TRUE(fs::is_character_file("/dev/full"));

    fs::remove(dir / "out.txt");
    ::testing::internal::CaptureStderr();
    // An unreadable log fails before any output file is made.
    EXPECT_EQ(audio::replayOplLog(dir.path(), (dir / "missing.log").string(), out(), false), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "[error] cannot read " + (dir / "missing.log").string() + "\n");
    EXPECT_FALSE(fs::exists(dir / "out.txt"));

    fs::remove(dir / "assets/audio/adlib.dat");
    ::testing::internal::CaptureStderr();
    // An AdLib replay fails without adlib.dat, even for a log that only sets the divisor.
    EXPECT_EQ(replay("c 0 2 0 1096\n"), 1);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("[error] no assets/audio/adlib.dat\n"),
              std::string::npos);
    EXPECT_EQ(replay("x 2\n", true), 0);  // the beeper needs only its own image
}

// Both images are read before the tool gives up, and a render goes ahead only with the image of
// the driver that plays it; an empty image file is named.
TEST_F(AudioToolsTest, RenderTuneNeedsTheImageOfItsDriver) {
    // Each case lays out the two image files as given: missing, refused (5000 bytes of 0x42),
    // empty or valid. It then renders tune 1 for 0.25 s with the AdLib or the PC speaker driver.
    const Bytes adlib = readBytes(dir / "assets/audio/adlib.dat");
    const Bytes beeper = readBytes(dir / "assets/audio/beeper.dat");
    const Bytes refused(5000, 0x42);
    const std::optional<Bytes> missing;
    const struct {
        const char* what;
        std::optional<Bytes> adlib, beeper;
        bool speaker;
        int code;
        std::vector<std::string> lines;  // each expected in the log
    } cases[] = {
        {"both missing",
         missing,
         missing,
         false,
         1,
         {"[error] no assets/audio/adlib.dat\n", "[error] no assets/audio/beeper.dat\n"}},
        {"adlib refused",
         refused,
         beeper,
         false,
         1,
         {"[error] adlib driver: not a Sonoglyphics driver image\n"}},
        {"beeper refused",
         adlib,
         refused,
         true,
         1,
         {"[error] beeper driver: not a Sonoglyphics driver image\n"}},
        {"adlib empty",
         Bytes{},
         beeper,
         false,
         1,
         {"[error] assets/audio/adlib.dat is empty: no AdLib music\n"}},
        {"beeper empty",
         adlib,
         Bytes{},
         true,
         1,
         {"[error] assets/audio/beeper.dat is empty: no PC speaker music\n"}},
        {"the other one empty",
         Bytes{},
         beeper,
         true,
         0,
         {"[error] assets/audio/adlib.dat is empty: no AdLib music\n", "[info] tune 1"}},
        {"the other one refused",
         adlib,
         refused,
         false,
         0,
         {"[error] beeper driver: not a Sonoglyphics driver image\n", "[info] tune 1"}},
    };
    const std::string wav = (dir / "tune.wav").string();
    for (const auto& c : cases) {
        // An absent optional removes the file; an empty byte vector writes an empty one.
        const auto place = [&](const char* name, const std::optional<Bytes>& bytes) {
            fs::remove(dir / "assets/audio" / name);
            if (bytes) writeBytes(dir / "assets/audio" / name, *bytes);
        };
        place("adlib.dat", c.adlib);
        place("beeper.dat", c.beeper);
        // The WAV is removed before each render so the exists check below reflects only this case.
        fs::remove(wav);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(audio::renderTune(dir.path(), 1, 0.25, wav, c.speaker), c.code) << c.what;
        const std::string err = ::testing::internal::GetCapturedStderr();
        for (const std::string& line : c.lines) {
            EXPECT_NE(err.find(line), std::string::npos) << c.what << ": " << err;
        }
        // A file is left exactly when the render succeeds.
        EXPECT_EQ(fs::exists(wav), c.code == 0) << c.what;
    }
}

TEST_F(AudioToolsTest, ReplayRefusesALogReachingBeyondTheStepBound) {
    // 16777216 is 2^24; both an end step of 2147483647 and a command at 16777217 are refused
    // before any output file is made.
    for (const char* log : {"x 2147483647\n", "c 0 2 0 1096\nc 16777217 4 1\n"}) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(replay(log), 1) << log;
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("is beyond the 16777216 steps a replay may run"), std::string::npos)
            << err;
        EXPECT_FALSE(fs::exists(out())) << log;
    }
}

}  // namespace

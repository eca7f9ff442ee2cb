// Sound as a user meets it: the game with an audio device (SDL's disk driver writes what it
// plays), the game without one, and the two audio tool modes, all through the real program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "driver_image_builder.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using audio_test::Bytes;
using audio_test::cat;
using audio_test::delay;
using audio_test::ImageBuilder;
using audio_test::Tune;
using testing_support::programPath;
using testing_support::readBytes;
using testing_support::runProgram;
using testing_support::TempDir;
using testing_support::writeBytes;

// Driver images whose nine (seven) tunes each hold one long note: the tool modes' exact outputs
// do not move with the pack's music.
void writeFixtureImages(const fs::path& audioDir) {
    ImageBuilder adlib = ImageBuilder::adlib();
    adlib.instrument(0, audio_test::sineInstrument());
    const Bytes note = cat({{0x00, 0x80, 0x00, 0x92, 0x00, 0x00, 60, 0x7F}, delay(0x3FFF), {0x91}});
    adlib.tunes(std::vector<Tune>(9, Tune{96, 33, {note}}));
    writeBytes(audioDir / "adlib.dat", adlib.build());
    ImageBuilder beeper = ImageBuilder::beeper();
    beeper.instrument(0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0});
    beeper.tunes(
        std::vector<Tune>(7, Tune{96, 33, {{0x00, 0x92, 0x00, 0x00, 60, 0x00, 0x7F, 0x98, 0x00}}}));
    writeBytes(audioDir / "beeper.dat", beeper.build());
}

// A copy of the shipped data, with its own driver images and sound effects.
fs::path shippedData(const TempDir& tmp) {
    const fs::path root = tmp / "data";
    fs::copy(testing_support::sourceDir() / "data", root, fs::copy_options::recursive);
    return root;
}

// The smallest data root the audio tools accept: the marker file and the two images.
fs::path toolRoot(const TempDir& tmp) {
    const fs::path root = tmp / "root";
    testing_support::writeText(root / "assets/graphics/tiles.json", "{}");
    writeFixtureImages(root / "assets/audio");
    return root;
}

int errorLines(const std::string& err) {
    int n = 0;
    for (std::size_t at = err.find("[error]"); at != std::string::npos;
         at = err.find("[error]", at + 1))
        ++n;
    return n;
}

TEST(SoundProcess, ThePlayModeSoundsThroughTheAudioDevice) {
    TempDir tmp;
    const fs::path root = shippedData(tmp);
    const fs::path raw = tmp / "out.raw";
    auto result =
        runProgram(programPath(),
                   {"--data", root.string(), "--quit-after-frames", "30", "--windowed"}, tmp.path(),
                   {{"SDL_VIDEODRIVER", "dummy"},
                    {"SDL_AUDIODRIVER", "disk"},
                    {"SDL_DISKAUDIOFILE", raw.string()},
                    {"SDL_DISKAUDIODELAY", "0"}});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // Every sound file the game loads is there: no error line at all.
    EXPECT_EQ(errorLines(result.err), 0) << result.err;
    const Bytes bytes = readBytes(raw);
    ASSERT_GE(bytes.size(), 4u * 48000) << "the device wrote less than a second";
    int peak = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        peak =
            std::max(peak, std::abs(int{static_cast<std::int16_t>(bytes[i] | bytes[i + 1] << 8)}));
    }
    EXPECT_GT(peak, 1000) << "the title tune is silent";
}

TEST(SoundProcess, WithoutAnAudioDriverTheGameRunsSilentlyWithOneErrorLine) {
    TempDir tmp;
    const fs::path root = shippedData(tmp);
    // Either SDL has no such driver (the audio subsystem fails) or ALSA has no such device (the
    // device fails to open); neither falls back.
    const std::map<std::string, std::string> environments[] = {
        {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "no-such-driver"}},
        {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "alsa"}, {"AUDIODEV", "no-such-device"}},
    };
    for (const auto& env : environments) {
        auto result = runProgram(
            programPath(), {"--data", root.string(), "--quit-after-frames", "10", "--windowed"},
            tmp.path(), env);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(errorLines(result.err), 1) << result.err;
        EXPECT_NE(result.err.find("[error] no sound: "), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("[info] presented 10 frames\n"), std::string::npos) << result.err;
    }
}

// An empty driver image is skipped without a word by the music's loading, so the play mode names
// it: otherwise the game would play silently with nothing in the log to say why.
TEST(SoundProcess, AnEmptyDriverImageIsNamed) {
    TempDir tmp;
    const fs::path root = shippedData(tmp);
    writeBytes(root / "assets/audio/adlib.dat", {});
    auto result = runProgram(
        programPath(), {"--data", root.string(), "--quit-after-frames", "10", "--windowed"},
        tmp.path(), {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find("[error] assets/audio/adlib.dat is empty: no AdLib music\n"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(errorLines(result.err), 1) << result.err;
}

TEST(SoundProcess, RenderTuneWithItsDefaults) {
    TempDir tmp;
    const fs::path root = toolRoot(tmp);
    fs::create_directories(tmp / "build");
    auto result =
        runProgram(programPath(), {"--data", root.string(), "--render-tune", "3"}, tmp.path());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "[info] tune 3 (AdLib), 60.0 s -> build/tune.wav\n");
    EXPECT_EQ(fs::file_size(tmp / "build/tune.wav"), 5760044u);

    // Not a number reads as 0 seconds; without "build/" there is nowhere to write.
    result = runProgram(programPath(),
                        {"--data", root.string(), "--render-tune", "12", "--beeper", "--seconds",
                         "abc", "--out", "short.wav"},
                        tmp.path());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "[info] tune 12 (PC speaker), 0.0 s -> short.wav\n");
    EXPECT_EQ(fs::file_size(tmp / "short.wav"), 44u);
    fs::remove_all(tmp / "build");
    result =
        runProgram(programPath(), {"--data", root.string(), "--render-tune", "1", "--seconds", "1"},
                   tmp.path());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "[error] cannot write build/tune.wav\n");
    result = runProgram(programPath(),
                        {"--data", root.string(), "--render-tune", "1", "--seconds", "1e12"},
                        tmp.path());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "[error] --seconds 1e+12 is out of range (0 to 44739)\n");
}

TEST(SoundProcess, OplReplayWithItsDefaults) {
    TempDir tmp;
    const fs::path root = toolRoot(tmp);
    fs::create_directories(tmp / "build");
    testing_support::writeText(tmp / "run.log", "c 0 2 0 16976\nc 10 4 1 0\nx 12\n");
    auto result =
        runProgram(programPath(), {"--data", root.string(), "--opl-replay", "run.log"}, tmp.path());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(testing_support::readTextFile(tmp / "build/opl_port.txt"),
              "w 11 60 F0\nw 11 63 F0\nw 11 80 00\nw 11 83 00\nw 11 E0 00\nw 11 E3 00\n"
              "w 11 C0 01\nw 11 20 21\nw 11 23 21\nw 11 A0 59\nw 11 B0 31\nw 11 43 00\n"
              "w 11 40 3F\n");

    fs::remove(root / "assets/audio/beeper.dat");
    result =
        runProgram(programPath(), {"--data", root.string(), "--opl-replay", "run.log", "--beeper"},
                   tmp.path());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("[error] no assets/audio/beeper.dat\n"), std::string::npos)
        << result.err;
}

}  // namespace

/*
 * Implements the two audio tool modes. renderTune reads both driver images, loads them into a
 * Music mixer at 48000 Hz and starts one tune. It then streams the tune's mono 16-bit samples,
 * after a header from wavHeader, into an OutputFile that takes effect only on commit. replayOplLog
 * parses a text log with parseDriverLog and loads one driver model straight from its image.
 * replayInto then steps that model while a write hook turns every hardware write into a "w STEP
 * REG VALUE" line. Both return an exit code, 0 or 1.
 */
#include "audio/audio_tools.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "audio/audio_log.h"
#include "audio/music.h"
#include "base/replace_file.h"
#include "base/text_lines.h"

namespace audio {

namespace {

namespace fs = std::filesystem;

// Rate of every rendered file; wavHeader and renderTune must agree on it, so both use this one
// constant.
constexpr int kOutputRate = 48000;

// Each field is copied out of its string_view, so the result does not depend on the storage of
// line.
std::vector<std::string> splitFields(const std::string& line) {
    std::vector<std::string> fields;
    for (std::string_view word : base::splitWords(line)) fields.emplace_back(word);
    return fields;
}

// A missing field gives 0, as does any text that is not wholly an int32: "+7" gives 7 (the plus is
// stripped, since std::from_chars rejects it), "-3" gives -3, and "12x" and "4000000000" give 0.
std::int32_t fieldNumber(const std::vector<std::string>& fields, std::size_t index) {
    if (index >= fields.size()) return 0;
    const std::string& text = fields[index];
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (first != last && *first == '+') ++first;
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last) return 0;
    return value;
}

// Low bytes first: 0x1234 with 2 bytes appends 0x34 then 0x12.
void putLe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

using base::OutputFile;
// A tool's output is written where it is named: a missing folder is not made.
constexpr OutputFile::Folders kOutputFolder = OutputFile::kFolderMustExist;

// Runs steps 0 through lastStep and ticks before every step but the first, so lastStep 3 gives
// three ticks; each step's commands are applied after its tick. The hook reads step by reference,
// so each line carries the step during which the write happened. Commands are taken in file order
// and must be sorted by step: one whose step has already passed holds back every command after it.
template <class Driver>
int replayInto(Driver& driver, const DriverLog& log, OutputFile& out) {
    std::int64_t step = 0;
    driver.setWriteHook([&step, &out](std::uint8_t reg, std::uint8_t value) {
        char line[48];
        const int n = std::snprintf(line, sizeof line, "w %ld %02X %02X\n", static_cast<long>(step),
                                    unsigned{reg}, unsigned{value});
        if (out.isOpen()) out.write(line, static_cast<std::size_t>(n));
    });
    std::size_t next = 0;
    for (; step <= log.lastStep; ++step) {
        if (step > 0) driver.tick();
        for (; next < log.commands.size() && log.commands[next].step == step; ++next) {
            const DriverCommand& c = log.commands[next];
            switch (c.command) {
                // Command 0 changes only the speaker model; command 1 is accepted and changes
                // nothing in either model.
                case 0:
                    if constexpr (std::is_same_v<Driver, BeeperDriver>) driver.clearActiveFlags();
                    break;
                case 1:
                    break;
                case 2:
                    driver.setTimerDivisor(static_cast<std::uint16_t>(c.b));
                    break;
                case 4:
                    driver.requestTune(static_cast<std::uint8_t>(c.a));
                    break;
                case 7:
                    driver.requestStop();
                    break;
                default:
                    logMessage(kError, "driver command %d not modelled", c.command);
                    return 1;
            }
        }
    }
    return 0;
}

}  // namespace

// The second field of every line raises lastStep, whatever the line's kind; only lines whose first
// field is exactly "c" become commands. As lastStep starts at 0, negative steps never lower it.
DriverLog parseDriverLog(std::istream& in) {
    DriverLog log;
    std::string line;
    while (std::getline(in, line)) {
        const std::vector<std::string> fields = splitFields(line);
        const std::int32_t step = fieldNumber(fields, 1);
        log.lastStep = std::max(log.lastStep, step);
        if (!fields.empty() && fields[0] == "c") {
            log.commands.push_back(
                {step, fieldNumber(fields, 2), fieldNumber(fields, 3), fieldNumber(fields, 4)});
        }
    }
    return log;
}

// For 48000 samples dataBytes is 96000 and the RIFF size 96036, the file length less 8. samples *
// 2 is computed in 32 bits, which kMaxTuneSeconds keeps in range: 44739 s is 2147472000 samples,
// or 4294944000 bytes.
std::vector<std::uint8_t> wavHeader(std::uint32_t samples) {
    const std::uint32_t dataBytes = samples * 2;
    std::vector<std::uint8_t> h;
    h.reserve(44);
    const auto text = [&h](const char* s) {
        for (; *s; ++s) h.push_back(static_cast<std::uint8_t>(*s));
    };
    text("RIFF");
    putLe(h, 36 + dataBytes, 4);
    text("WAVEfmt ");
    putLe(h, 16, 4);
    putLe(h, 1, 2);  // integer PCM
    putLe(h, 1, 2);  // one channel
    putLe(h, kOutputRate, 4);
    putLe(h, kOutputRate * 2, 4);
    putLe(h, 2, 2);
    putLe(h, 16, 2);
    text("data");
    putLe(h, dataBytes, 4);
    return h;
}

std::optional<std::vector<std::uint8_t>> readAudioAsset(const fs::path& dataRoot,
                                                        const std::string& name) {
    std::optional<std::vector<std::uint8_t>> bytes = readFile(dataRoot / "assets" / "audio" / name);
    if (!bytes) logMessage(kError, "no assets/audio/%s", name.c_str());
    return bytes;
}

bool isEmptyDriverImage(const std::vector<std::uint8_t>& image, const std::string& name) {
    if (!image.empty()) return false;
    logMessage(kError, "assets/audio/%s is empty: no %s music", name.c_str(),
               name == "beeper.dat" ? "PC speaker" : "AdLib");
    return true;
}

int renderTune(const fs::path& dataRoot, int tune, double seconds, const fs::path& outputPath,
               bool pcSpeaker) {
    // Negative, not-a-number and huge lengths are refused before anything is read or allocated.
    if (!(seconds >= 0.0 && seconds <= kMaxTuneSeconds)) {
        logMessage(kError, "--seconds %g is out of range (0 to %.0f)", seconds, kMaxTuneSeconds);
        return 1;
    }
    // Both images are read before either is judged, so one run reports every missing file.
    std::optional<std::vector<std::uint8_t>> adlib = readAudioAsset(dataRoot, "adlib.dat");
    std::optional<std::vector<std::uint8_t>> beeper = readAudioAsset(dataRoot, "beeper.dat");
    if (!adlib || !beeper) return 1;
    // Their results are ignored: they are called for their error lines, and whether the needed
    // driver loaded is judged below from Music.
    isEmptyDriverImage(*adlib, "adlib.dat");
    isEmptyDriverImage(*beeper, "beeper.dat");
    Music music(kOutputRate);
    music.load(std::move(*adlib), std::move(*beeper));
    // Without the driver that plays the tune the render would be silence: the empty file or the
    // driver model has said why.
    if (!(pcSpeaker ? music.beeper().loaded() : music.adlib().loaded())) return 1;
    if (pcSpeaker) music.selectDriver(Music::kSpeaker);
    music.playTune(static_cast<std::uint8_t>(tune), false);

    // Truncated to whole samples: 2.5 s gives 120000, rendered as chunks of 48000, 48000 and
    // 24000.
    const auto total = static_cast<std::uint64_t>(seconds * kOutputRate);
    OutputFile out(outputPath, kOutputFolder);
    // If the file did not open, nothing is rendered and the commit below decides the result.
    if (out.isOpen()) {
        const std::vector<std::uint8_t> header = wavHeader(static_cast<std::uint32_t>(total));
        out.write(header.data(), header.size());
        // Rendered a second at a time: the samples are exactly those of one long mix call, and
        // memory stays small whatever the length.
        std::vector<std::int16_t> chunk(kOutputRate);
        std::vector<std::uint8_t> bytes(chunk.size() * 2);
        for (std::uint64_t done = 0; done < total;) {
            const int n = static_cast<int>(std::min<std::uint64_t>(chunk.size(), total - done));
            // Zeroed on each pass because Music::mix adds into what the buffer already holds.
            std::fill_n(chunk.begin(), n, std::int16_t{0});
            music.mix(chunk.data(), n, 1.0f);
            for (int i = 0; i < n; ++i) {
                // Little-endian as WAV requires: -2 (0xFFFE) is written as 0xFE, 0xFF.
                bytes[2 * i] = static_cast<std::uint8_t>(chunk[i] & 0xFF);
                bytes[2 * i + 1] = static_cast<std::uint8_t>((chunk[i] >> 8) & 0xFF);
            }
            out.write(bytes.data(), static_cast<std::size_t>(n) * 2);
            done += static_cast<std::uint64_t>(n);
        }
    }
    if (!out.commit()) {
        logMessage(kError, "cannot write %s", base::genericText(outputPath).c_str());
        return 1;
    }
    logMessage(kInfo, "tune %d (%s), %.1f s -> %s", tune, pcSpeaker ? "PC speaker" : "AdLib",
               seconds, base::genericText(outputPath).c_str());
    return 0;
}

int replayOplLog(const fs::path& dataRoot, const fs::path& logPath, const fs::path& outputPath,
                 bool pcSpeaker) {
    // Only the chosen driver's image is read; the other model is never loaded.
    std::optional<std::vector<std::uint8_t>> image =
        readAudioAsset(dataRoot, pcSpeaker ? "beeper.dat" : "adlib.dat");
    if (!image) return 1;
    std::ifstream in(logPath, std::ios::binary);
    if (!in) {
        logMessage(kError, "cannot read %s", base::genericText(logPath).c_str());
        return 1;
    }
    const DriverLog log = parseDriverLog(in);
    // Refused before any model runs, since replayInto ticks once per step.
    if (log.lastStep > kMaxReplaySteps) {
        logMessage(kError, "%s: step %ld is beyond the %ld steps a replay may run", base::genericText(logPath).c_str(),
                   static_cast<long>(log.lastStep), static_cast<long>(kMaxReplaySteps));
        return 1;
    }

    // The model keeps the image's own variables: no divisor is set and no channel is touched
    // until the log says so.
    AdlibDriver adlib;
    BeeperDriver beeper;
    if (pcSpeaker ? !beeper.loadImage(*image) : !adlib.loadImage(*image)) return 1;

    OutputFile out(outputPath, kOutputFolder);
    // The replay runs without its output all the same (its messages do not depend on it), but a
    // run whose output was not written is a failed run.
    const bool opened = out.isOpen();
    if (!opened) logMessage(kError, "cannot write %s", base::genericText(outputPath).c_str());
    const int result = pcSpeaker ? replayInto(beeper, log, out) : replayInto(adlib, log, out);
    // What was written before a command that is not modelled stays in the output.
    if (opened && !out.commit()) {
        logMessage(kError, "cannot write %s", base::genericText(outputPath).c_str());
        return 1;
    }
    return opened ? result : 1;
}

}  // namespace audio

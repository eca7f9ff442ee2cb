// The audio tool modes: a tune rendered to a WAV file, and a driver-command log replayed into one
// driver model with every hardware write it makes written out as a line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace audio {

// The longest tune renderTune writes: the WAV header's 32-bit sizes hold no more.
inline constexpr double kMaxTuneSeconds = 44739.0;

// The most steps a driver-command log may ask the replay to run: as many as a step file holds.
inline constexpr std::int32_t kMaxReplaySteps = std::int32_t{1} << 24;

// One "c" line of a driver-command log.
struct DriverCommand {
    std::int32_t step = 0;
    std::int32_t command = 0;
    std::int32_t a = 0;  // tune number of command 4
    std::int32_t b = 0;  // timer divisor of command 2
    bool operator==(const DriverCommand&) const = default;
};

struct DriverLog {
    std::vector<DriverCommand> commands;  // in file order
    std::int32_t lastStep = 0;            // the largest step of any line, at least 0
};

// Lines of blank-separated fields: kind, step, then for kind "c" command, a and b. A missing field
// or one that is not a whole 32-bit integer counts as 0.
DriverLog parseDriverLog(std::istream& in);

// The 44-byte header of a mono 16-bit 48000 Hz WAV file of the given number of samples.
std::vector<std::uint8_t> wavHeader(std::uint32_t samples);

// dataRoot/assets/audio/name through the asset store; logs "no assets/audio/%s" when missing.
std::optional<std::vector<std::uint8_t>> readAudioAsset(const std::filesystem::path& dataRoot,
                                                        const std::string& name);

// True, with an error line, when a driver image file read as `name` under assets/audio holds no
// bytes: loading skips an empty image without a word, so the reader says why the music is missing.
bool isEmptyDriverImage(const std::vector<std::uint8_t>& image, const std::string& name);

// Plays one tune through Music as the game would and writes it as a WAV file. Both driver images
// are read first; the one the tune is played by must load. Returns the exit code: 0 on success,
// 1 on any failure (then no file is written).
int renderTune(const std::filesystem::path& dataRoot, int tune, double seconds,
               const std::filesystem::path& outputPath, bool pcSpeaker);

// Replays a driver-command log into a fresh AdLib (or PC-speaker) model, tick by tick, and writes
// "w STEP REG VALUE" for every write it makes. Returns 0 when the whole log was replayed; a log
// reaching beyond kMaxReplaySteps is refused before anything runs.
int replayOplLog(const std::filesystem::path& dataRoot, const std::filesystem::path& logPath,
                 const std::filesystem::path& outputPath, bool pcSpeaker);

}  // namespace audio

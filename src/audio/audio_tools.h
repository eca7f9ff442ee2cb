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

// Plays one tune through Music as the game would and writes it as a WAV file. Returns the exit
// code: 0 on success, 1 on any failure.
int renderTune(const std::filesystem::path& dataRoot, int tune, double seconds,
               const std::filesystem::path& outputPath, bool pcSpeaker);

// Replays a driver-command log into a fresh AdLib (or PC-speaker) model, tick by tick, and writes
// "w STEP REG VALUE" for every write it makes. Returns 0 when the whole log was replayed.
int replayOplLog(const std::filesystem::path& dataRoot, const std::filesystem::path& logPath,
                 const std::filesystem::path& outputPath, bool pcSpeaker);

}  // namespace audio

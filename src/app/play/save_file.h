#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/play/step_log.h"
#include "gfx/core/picture.h"
#include "sim/game_state.h"
#include "sim/simulation.h"

namespace app {

// The values a save keeps of the position it was taken at, so that a load can tell whether the
// replay arrived there: a build whose simulation differs replays to somewhere else.
struct SaveChecks {
    std::int32_t room = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t score = 0;
    std::int32_t lives = 0;
    std::int32_t energy = 0;
    bool operator==(const SaveChecks&) const = default;
};

SaveChecks checkValues(const sim::GameState& state);

// A saved game: the input of every step since the game began, not a picture of the state.
struct SaveRecord {
    StepLog keys;
    std::int64_t savedAt = 0;  // seconds since 1970-01-01 UTC, 0 unknown
    SaveChecks check;
    bool operator==(const SaveRecord&) const = default;
};

inline constexpr const char* kSaveFormat = "wobbert-quicksave";
inline constexpr int kSaveVersion = 2;
// More steps than 66 hours of play. The bound keeps a made-up step count from asking for gigabytes
// before a single run has been read; the writer refuses what the reader would.
inline constexpr std::size_t kMaxSaveSteps = std::size_t{1} << 24;
// The longest text the writer gives for kMaxSaveSteps steps: every step a run of its own (the input
// changing at every step, never to 0), each "[first,last,value]," with first and last of at most
// 8 digits (16777215) and the value of at most 3, so 24 bytes a step; the other members (six check
// values of at most 11 characters, saved_at of at most 20, steps, version, format and the names)
// stay under 512 bytes. A larger file was not written by the game; it is refused before it is
// read, so that a huge file costs neither the time nor the memory of parsing it.
inline constexpr std::uintmax_t kMaxSaveBytes = std::uintmax_t{kMaxSaveSteps} * 24 + 512;

// The compact JSON text of the save, its members in ascending order, the keys as runs of equal
// non-zero inputs [first, last, value].
std::string formatSave(const SaveRecord& save);

// Reads a save's text; `name` names the file in the messages. Versions 1 and 2 read alike. Refuses
// (one error line, nothing returned) what is not JSON, not an object, of another format or
// version, or has a step count beyond kMaxSaveSteps; every other oddity reads as its default.
std::optional<SaveRecord> parseSave(std::string_view text, const std::string& name);

// Nothing, without a message, when no file is there; nothing after one line when it cannot be read
// ("cannot open %s"), is larger than kMaxSaveBytes or is refused by parseSave.
std::optional<SaveRecord> readSaveFile(const std::filesystem::path& path);

// Written whole or not at all: the file at the path keeps its old content on any failure.
bool writeSaveFile(const std::filesystem::path& path, const SaveRecord& save);

// The save, then its thumbnail beside it when the picture has pixels, each written whole or not at
// all. The save alone decides the result. A save written without a picture, or whose picture
// cannot be written ("save: no picture written beside %s"), takes an older picture away, so that a
// slot never shows the picture of another save.
bool writeSaveFiles(const std::filesystem::path& path, const SaveRecord& save,
                    const gfx::RgbaPicture& thumbnail);

// The nine places a game can be saved: slot 0 is the quick save.
inline constexpr int kSlotCount = 9;

// Slot 0: userFolder / "quicksave.json"; slot n: userFolder / "saves" / "slot_n.json". Empty when
// the folder is empty or the slot is not 0 to 8.
std::filesystem::path savePath(const std::filesystem::path& userFolder, int slot);

// The picture beside a save: its path with the extension ".png".
std::filesystem::path thumbnailPath(const std::filesystem::path& savePath);

// Removes the temporary files that writes of saves and thumbnails cut short by a kill left in the
// folder (see base::sweepStaleTemporaries); a write of another running copy is left alone.
void sweepSaveLitter(const std::filesystem::path& userFolder);

// The time now, in seconds since 1970-01-01 UTC.
std::int64_t secondsNow();

}  // namespace app

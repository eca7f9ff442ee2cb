/*
 * Turns a saved game, meaning the input of every step plus six check values, into compact JSON and
 * back, and writes it with its thumbnail to per-slot paths. formatSave packs the step inputs into
 * runs of equal non-zero values. parseSave first checks the format, version and step count. It
 * then allocates a zero-filled log of that length and paints the runs back through fillRuns, where
 * a later run in the file wins over an earlier one. readSaveFile bounds the file size before
 * parsing, and writeSaveFile bounds the step count, so the writer never emits what the reader
 * would refuse. Every write sweeps stale temporaries of its path and then goes through
 * base::replaceFile.
 */
#include "app/play/save_file.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <nlohmann/json.hpp>
#include <queue>
#include <system_error>

#include "base/asset_store.h"
#include "base/json_reader.h"
#include "base/log.h"
#include "base/replace_file.h"
#include "gfx/core/png.h"

namespace app {

namespace {

using nlohmann::json;

// A whole-number member (10 and 10.0 alike), or nothing when it is missing or of another kind (a
// fraction, a text).
std::optional<std::int64_t> integerMember(const json& object, const char* key) {
    const json* value = base::findMember(object, key);
    if (value == nullptr) return std::nullopt;
    return base::readNumber(*value, base::JsonNumber::kWholeInt64);
}

// The same whole-number rule as integerMember, applied to one element of a run triple.
std::optional<std::int64_t> integerElement(const json& element) {
    return base::readNumber(element, base::JsonNumber::kWholeInt64);
}

// A missing member, or one that is not a whole number, reads as 0.
std::int32_t checkMember(const json& check, const char* key) {
    // Values beyond 32 bits keep their low 32 bits, as the writer's types would have.
    return static_cast<std::int32_t>(integerMember(check, key).value_or(0));
}

// One key run as accepted by parseSave: first is already known to be below the step count, and
// first <= last.
struct Run {
    std::size_t first;
    std::size_t last;  // inclusive, already cut at the step count
    std::uint8_t value;
    std::size_t order;  // place in the file: a later run wins where runs overlap
};

// Fills the keys from the runs so that each step gets the value of the last run in file order that
// covers it, as filling them one after the other would, but in time linear in the steps however
// many runs cover the same steps.
void fillRuns(std::vector<Run>& runs, std::vector<sim::InputStep>& keys) {
    // The points are every run's first step and the step after its last. Between two neighbouring
    // points the set of covering runs cannot change, so one winner fills the whole stretch.
    // Example: A = [0,4] value 1 (order 0) and B = [2,3] value 2 (order 1) give points 0,2,4,5 and
    // keys 1,1,2,2,1.
    std::vector<std::size_t> points;
    points.reserve(runs.size() * 2);
    for (const Run& run : runs) {
        points.push_back(run.first);
        // last was cut to steps - 1, so last + 1 is at most keys.size() and no fill passes the
        // end.
        points.push_back(run.last + 1);
    }
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    // Sorted by start so runs enter the heap exactly when the sweep reaches their first point. The
    // sort is not stable, but the winner is chosen by order, so ties in first do not matter.
    std::sort(runs.begin(), runs.end(),
              [](const Run& a, const Run& b) { return a.first < b.first; });

    // Makes the heap's top the open run that came latest in the file.
    auto laterInFile = [&runs](std::size_t a, std::size_t b) {
        return runs[a].order < runs[b].order;
    };
    std::priority_queue<std::size_t, std::vector<std::size_t>, decltype(laterInFile)> open(
        laterInFile);
    std::size_t next = 0;
    for (std::size_t p = 0; p + 1 < points.size(); ++p) {
        // Every run's first is itself a point, so the equality test below pushes each run exactly
        // once. A run that has ended is popped only when it surfaces at the top; one buried
        // beneath the winner is harmless until then.
        const std::size_t from = points[p];
        while (next < runs.size() && runs[next].first == from) open.push(next++);
        while (!open.empty() && runs[open.top()].last < from) open.pop();
        // The winner ends at a point, so it covers everything up to the next one.
        if (!open.empty()) {
            // The fill is half-open: it covers from up to, but not including, the next point.
            std::fill(keys.begin() + static_cast<std::ptrdiff_t>(from),
                      keys.begin() + static_cast<std::ptrdiff_t>(points[p + 1]),
                      runs[open.top()].value);
        }
    }
}

}  // namespace

SaveChecks checkValues(const sim::GameState& state) {
    SaveChecks check;
    check.room = state.room;
    check.x = state.x;
    check.y = state.y;
    check.score = state.score;
    check.lives = state.lives;
    check.energy = state.energy;
    return check;
}

// Scans the keys into maximal runs of equal values and writes only the non-zero ones, since
// parseSave starts every step at 0. Example: keys 0,3,3,0,5 give runs [1,2,3] and [4,4,5] with
// steps 5.
std::string formatSave(const SaveRecord& save) {
    json runs = json::array();
    const std::vector<sim::InputStep>& keys = save.keys;
    std::size_t pos = 0;
    while (pos < keys.size()) {
        std::size_t last = pos;
        while (last + 1 < keys.size() && keys[last + 1] == keys[pos]) ++last;
        if (keys[pos] != 0) runs.push_back({pos, last, keys[pos]});
        pos = last + 1;
    }
    // nlohmann keeps object members sorted by key, which is the order the format asks for.
    const json document = {
        {"check",
         {{"energy", save.check.energy},
          {"lives", save.check.lives},
          {"room", save.check.room},
          {"score", save.check.score},
          {"x", save.check.x},
          {"y", save.check.y}}},
        {"format", kSaveFormat},
        {"keys", std::move(runs)},
        {"saved_at", save.savedAt},
        {"steps", keys.size()},
        {"version", kSaveVersion},
    };
    // dump() without an indent gives the compact text whose length kMaxSaveBytes reckons with.
    return document.dump();
}

std::optional<SaveRecord> parseSave(std::string_view text, const std::string& name) {
    // Text that is not JSON becomes a null value, which fails the object test below, so it gets
    // the same single refusal message.
    const json document = base::parseJson(text).value_or(json());
    const bool isSave = document.is_object() && document.contains("format") &&
                        document["format"].is_string() &&
                        document["format"].get<std::string>() == kSaveFormat;
    if (!isSave) {
        base::logMessage(base::kError, "%s: not a quick save", name.c_str());
        return std::nullopt;
    }
    // A missing or non-whole version reads as 0 and is refused.
    const std::int64_t version = integerMember(document, "version").value_or(0);
    if (version != 1 && version != 2) {
        base::logMessage(base::kError, "%s: quick save version %lld, expected %d", name.c_str(),
                         static_cast<long long>(version), kSaveVersion);
        return std::nullopt;
    }
    // A missing steps member reads as 0, giving an empty log. The bound is checked before assign
    // allocates the log.
    const std::int64_t steps = integerMember(document, "steps").value_or(0);
    if (steps < 0 || static_cast<std::uint64_t>(steps) > kMaxSaveSteps) {
        base::logMessage(base::kError, "%s: quick save of %lld steps, at most %zu", name.c_str(),
                         static_cast<long long>(steps), kMaxSaveSteps);
        return std::nullopt;
    }

    SaveRecord save;
    save.savedAt = integerMember(document, "saved_at").value_or(0);
    // Every step starts at input 0; a step no run covers keeps it.
    save.keys.assign(static_cast<std::size_t>(steps), 0);

    std::vector<Run> runs;
    const auto keys = document.find("keys");
    if (keys != document.end() && keys->is_array()) {
        for (const json& element : *keys) {
            // An entry that is not a triple is skipped without a message.
            if (!element.is_array() || element.size() != 3) continue;
            const std::optional<std::int64_t> first = integerElement(element[0]);
            const std::optional<std::int64_t> last = integerElement(element[1]);
            const std::optional<std::int64_t> value = integerElement(element[2]);
            // Runs of other kinds, backwards runs and runs past the end set nothing.
            if (!first || !last || !value || *first < 0 || *first > *last || *first >= steps) {
                continue;
            }
            // With steps == 0 every run was skipped above, so steps - 1 is never taken as -1 here.
            // Only the low 8 bits of the value are kept: 257 becomes 1. order is the run's index
            // among the accepted runs.
            runs.push_back({static_cast<std::size_t>(*first),
                            static_cast<std::size_t>(std::min(*last, steps - 1)),
                            static_cast<std::uint8_t>(*value & 0xFF), runs.size()});
        }
    }
    fillRuns(runs, save.keys);

    const auto check = document.find("check");
    // Without a check object all six values stay 0.
    if (check != document.end() && check->is_object()) {
        save.check.room = checkMember(*check, "room");
        save.check.x = checkMember(*check, "x");
        save.check.y = checkMember(*check, "y");
        save.check.score = checkMember(*check, "score");
        save.check.lives = checkMember(*check, "lives");
        save.check.energy = checkMember(*check, "energy");
    }
    return save;
}

std::optional<SaveRecord> readSaveFile(const std::filesystem::path& path) {
    std::error_code error;
    // A missing file, or one whose existence cannot be checked, returns nothing without a message,
    // so an empty slot is not an error.
    if (path.empty() || !std::filesystem::exists(path, error)) return std::nullopt;
    std::string text;
    switch (base::readDiskText(path, kMaxSaveBytes, text)) {
        case base::DiskRead::kRead:
            return parseSave(text, base::genericText(path));
        case base::DiskRead::kTooLarge:
            base::logMessage(base::kError, "%s: quick save of more than %ju bytes",
                             base::genericText(path).c_str(), kMaxSaveBytes);
            return std::nullopt;
        case base::DiskRead::kCannotOpen:
            // Falls through to the shared cannot-open message below.
            break;
    }
    base::logMessage(base::kError, "cannot open %s", base::genericText(path).c_str());
    return std::nullopt;
}

bool writeSaveFile(const std::filesystem::path& path, const SaveRecord& save) {
    if (save.keys.size() > kMaxSaveSteps) {
        base::logMessage(base::kError, "%s: %zu steps are more than a save holds",
                         base::genericText(path).c_str(), save.keys.size());
        return false;
    }
    // Old temporaries of this path are cleared before replaceFile makes a new one.
    base::sweepStaleTemporaries(path);
    return base::replaceFile(path, formatSave(save));
}

bool writeSaveFiles(const std::filesystem::path& path, const SaveRecord& save,
                    const gfx::RgbaPicture& thumbnail) {
    // A refused or failed save returns before the picture is touched, so the old picture stays
    // with the old save.
    if (!writeSaveFile(path, save)) return false;
    const std::filesystem::path picturePath = thumbnailPath(path);
    base::sweepStaleTemporaries(picturePath);
    bool pictureWritten = false;
    // A width of 0 means no picture was given; it takes the removal path below.
    if (thumbnail.width >= 1) {
        const std::optional<std::vector<std::uint8_t>> png = gfx::encodeRgbaPng(thumbnail);
        pictureWritten = png && base::replaceFile(picturePath, *png);
        if (!pictureWritten) {
            base::logMessage(base::kError, "save: no picture written beside %s",
                             base::genericText(path).c_str());
        }
    }
    if (!pictureWritten) {
        std::error_code ignored;
        // The error is ignored: a picture that was never there is no failure.
        std::filesystem::remove(picturePath, ignored);
    }
    return true;
}

std::filesystem::path savePath(const std::filesystem::path& userFolder, int slot) {
    if (userFolder.empty() || slot < 0 || slot >= kSlotCount) return {};
    if (slot == 0) return userFolder / "quicksave.json";
    // Example: slot 3 gives userFolder / "saves" / "slot_3.json".
    return userFolder / "saves" / ("slot_" + std::to_string(slot) + ".json");
}

std::filesystem::path thumbnailPath(const std::filesystem::path& savePath) {
    std::filesystem::path path = savePath;
    // Example: quicksave.json becomes quicksave.png beside it.
    return path.replace_extension(".png");
}

void sweepSaveLitter(const std::filesystem::path& userFolder) {
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const std::filesystem::path path = savePath(userFolder, slot);
        // Slots here are always in range, so an empty path only comes from an empty folder; that
        // ends the loop on its first turn.
        if (path.empty()) return;
        base::sweepStaleTemporaries(path);
        base::sweepStaleTemporaries(thumbnailPath(path));
    }
}

// Seconds on the system clock since its epoch: the scale that savedAt and fileTime share.
std::int64_t secondsNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace app

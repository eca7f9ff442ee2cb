#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/tools/trace_segment.h"
#include "app/tools/trace_snapshot.h"

namespace app {

// One line of state.jsonl: the facts of one recorded step.
struct TraceRow {
    long step = -1;
    long frame = -1;
    std::optional<long> room;  // absent: 0, or 255 while the start is searched
    long pstate = -1;
    std::optional<int> heldRead;  // the input byte the step read; absent when it read none
};

struct TraceOutcome {
    long afterStep = 0;
    std::string outcome;  // "ending", "game_over", or what the recorder wrote
};

// run.json: how the recording ended and what was changed in memory during it.
struct TraceRun {
    std::vector<TraceOutcome> outcomes;
    std::vector<Poke> pokes;
};

// Bounds that keep a broken or hostile trace from exhausting the machine.
inline constexpr std::size_t kMaxStateBytes = std::size_t{256} << 20;
inline constexpr std::size_t kMaxStateLineBytes = 64 * 1024;
inline constexpr std::size_t kMaxTraceRows = 4'000'000;
inline constexpr std::size_t kMaxRunBytes = std::size_t{16} << 20;

// The rows of state.jsonl text; an error text naming the line that does not read ("bad line in
// state.jsonl (line N: why)"), or the excess of rows.
std::variant<std::vector<TraceRow>, std::string> parseStateLines(std::string_view text);

// The members of run.json text. Outcomes must be objects with a text "outcome" and an integer
// "after_step", pokes texts of the poke form (texts without ':' or '=' are notes and skipped).
std::variant<TraceRun, std::string> parseRunJson(std::string_view text);

// The first row whose step is fromStep (fromStep >= 0), else the first row in a room below 75
// with player state 1; nothing when there is none.
std::optional<std::size_t> findStartRow(const std::vector<TraceRow>& rows, long fromStep);

// dgroup.bin, read one snapshot at a time.
class SnapshotFile {
  public:
    bool open(const std::filesystem::path& path);
    std::uintmax_t bytes() const { return bytes_; }
    std::size_t count() const { return static_cast<std::size_t>(bytes_ / kSegmentSize); }
    // Snapshot `row`; false when the file holds none for it or cannot be read.
    bool read(std::size_t row, Segment& out);

  private:
    std::ifstream in_;
    std::uintmax_t bytes_ = 0;
};

// A trace directory read and checked: its name (the last path component), rows and run, with the
// snapshot file open.
struct Trace {
    std::string name;
    std::vector<TraceRow> rows;
    TraceRun run;
    SnapshotFile snapshots;
};

// Reads the directory; logs one error line naming it and returns nothing when a file is missing,
// unreadable, oversized or does not parse. The snapshots are read later, one a row.
std::optional<Trace> readTrace(const std::filesystem::path& directory);

}  // namespace app

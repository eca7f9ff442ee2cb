/*
 * Reads one recorded trace directory into a Trace. state.jsonl is bounded in total size, line
 * length and row count, then parsed line by line into TraceRow values. dgroup.bin is only opened,
 * and its snapshots are fetched later by row. An optional run.json supplies outcomes and pokes,
 * the pokes through parsePoke. The parsers return error text, and readTrace logs that text once
 * with the directory's name and gives nothing back.
 */
#include "app/tools/trace_reader.h"

#include <system_error>

#include "base/asset_store.h"
#include "base/json_reader.h"
#include "base/log.h"
#include "base/text_lines.h"
#include "sim/player.h"

namespace app {

namespace {

using Json = base::Json;

// An optional integer member; false when it is there but not an integer in the range.
bool readMember(const Json& object, const char* key, long low, long high,
                std::optional<long>& out) {
    // An absent or null member leaves `out` untouched and still succeeds. Only a present value
    // must be an integer within low..high: for example "room": 300 fails against 0..255, and so
    // does anything readNumber rejects.
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return true;
    const std::optional<std::int64_t> value =
        base::readNumber(*it, base::JsonNumber::kSaturatedInt64);
    if (!value || *value < low || *value > high) return false;
    out = static_cast<long>(*value);
    return true;
}

std::string badLine(std::size_t line, const std::string& why) {
    return "bad line in state.jsonl (line " + std::to_string(line) + ": " + why + ")";
}

// The whole file when it exists and is not larger than the limit.
enum class Read { kOk, kMissing, kTooLarge, kFailed };
// The error_code overloads keep filesystem failures from throwing. A directory or a missing path
// both give kMissing. The size is checked before any buffer is allocated, so an oversized file is
// never loaded.
Read readWhole(const std::filesystem::path& path, std::size_t limit, std::string& out) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return Read::kMissing;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) return Read::kFailed;
    if (size > limit) return Read::kTooLarge;
    std::ifstream in(path, std::ios::binary);
    if (!in) return Read::kFailed;
    out.assign(static_cast<std::size_t>(size), '\0');
    in.read(out.data(), static_cast<std::streamsize>(size));
    // A short read, for example from a file that shrank after its size was taken, counts as
    // kFailed rather than returning a partial text.
    return in.gcount() == static_cast<std::streamsize>(size) ? Read::kOk : Read::kFailed;
}

}  // namespace

std::variant<std::vector<TraceRow>, std::string> parseStateLines(std::string_view text) {
    std::vector<TraceRow> rows;
    base::LineReader lines(text);
    std::string_view content;
    while (lines.next(content)) {
        const std::size_t line = lines.number();
        // Dropping a trailing carriage return lets files with CRLF line endings parse, and it
        // happens before the length limit is applied.
        if (!content.empty() && content.back() == '\r') content.remove_suffix(1);
        // Blank and whitespace-only lines are skipped, but the reader still counts them, so error
        // messages keep the file's own line numbers.
        if (content.find_first_not_of(" \t") == std::string_view::npos) continue;
        if (content.size() > kMaxStateLineBytes) {
            return badLine(line, "longer than " + std::to_string(kMaxStateLineBytes) + " bytes");
        }
        // The limit is tested before each new row is parsed, so exactly kMaxTraceRows rows are
        // accepted and the next non-blank line fails.
        if (rows.size() == kMaxTraceRows) {
            return "state.jsonl holds more than " + std::to_string(kMaxTraceRows) + " rows";
        }
        const std::optional<Json> parsed = base::parseJson(content);
        if (!parsed) return badLine(line, "not JSON");
        const Json& row = *parsed;
        if (!row.is_object()) return badLine(line, "not an object");
        TraceRow r;
        std::optional<long> step, frame, pstate, held;
        // Each member has its own range. step, frame and pstate allow -1, the same value TraceRow
        // uses when they are absent. room is written straight into r.room, so an absent room stays
        // empty instead of becoming a number.
        const struct {
            const char* key;
            long low, high;
            std::optional<long>* out;
        } members[] = {{"step", -1, 0x7FFFFFFF, &step},
                       {"frame", -1, 0x7FFFFFFF, &frame},
                       {"room", 0, 255, &r.room},
                       {"pstate", -1, 255, &pstate},
                       {"held_read", 0, 255, &held}};
        for (const auto& m : members) {
            if (!readMember(row, m.key, m.low, m.high, *m.out)) {
                return badLine(line, std::string("\"") + m.key + "\" is not an integer from " +
                                         std::to_string(m.low) + " to " + std::to_string(m.high));
            }
        }
        // Members the line omits become -1.
        r.step = step.value_or(-1);
        r.frame = frame.value_or(-1);
        r.pstate = pstate.value_or(-1);
        // heldRead stays empty unless the line names held_read.
        if (held) r.heldRead = static_cast<int>(*held);
        rows.push_back(r);
    }
    return rows;
}

std::variant<TraceRun, std::string> parseRunJson(std::string_view text) {
    // Text that does not parse becomes a null Json, so it fails the object test below with the
    // same message as a non-object.
    const Json run = base::parseJson(text).value_or(Json());
    if (!run.is_object()) return std::string("run.json is not a JSON object");
    TraceRun result;
    if (const auto it = run.find("outcomes"); it != run.end()) {
        if (!it->is_array()) return std::string("run.json: \"outcomes\" is not an array");
        // Both arrays are optional; a run.json without them gives an empty TraceRun.
        for (std::size_t i = 0; i < it->size(); ++i) {
            const Json& o = (*it)[i];
            const std::string bad = "run.json: outcome " + std::to_string(i) +
                                    " needs a text \"outcome\" and an integer \"after_step\"";
            if (!o.is_object()) return bad;
            const auto name = o.find("outcome");
            std::optional<long> after;
            // readMember succeeds when the member is absent, so the `!after` test is what makes
            // "after_step" required.
            if (name == o.end() || !name->is_string() ||
                !readMember(o, "after_step", -1, 0x7FFFFFFF, after) || !after) {
                return bad;
            }
            result.outcomes.push_back({*after, name->get<std::string>()});
        }
    }
    if (const auto it = run.find("pokes"); it != run.end()) {
        if (!it->is_array()) return std::string("run.json: \"pokes\" is not an array");
        for (std::size_t i = 0; i < it->size(); ++i) {
            if (!(*it)[i].is_string()) {
                return "run.json: poke " + std::to_string(i) + " is not a text";
            }
            // A monostate result, meaning a note without ':' or '=', matches neither get_if and is
            // skipped.
            auto parsed = parsePoke((*it)[i].get<std::string>());
            if (auto* error = std::get_if<std::string>(&parsed)) return "run.json: " + *error;
            if (auto* poke = std::get_if<Poke>(&parsed)) result.pokes.push_back(std::move(*poke));
        }
    }
    return result;
}

std::optional<std::size_t> findStartRow(const std::vector<TraceRow>& rows, long fromStep) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TraceRow& row = rows[i];
        // With a negative fromStep, an absent room counts as 255 and so never matches. For
        // example, rows in rooms 80 and 12, both standing, give index 1.
        if (fromStep >= 0 ? row.step == fromStep
                          : row.room.value_or(255) < 75 && row.pstate == sim::kStanding) {
            return i;
        }
    }
    return std::nullopt;
}

// The size is recorded before the stream is opened. count() divides it by kSegmentSize with
// truncation, so a partial snapshot at the end of the file is never counted.
bool SnapshotFile::open(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    bytes_ = std::filesystem::file_size(path, error);
    if (error) return false;
    in_.open(path, std::ios::binary);
    return static_cast<bool>(in_);
}

// Rows at or past count() fail without touching the stream.
bool SnapshotFile::read(std::size_t row, Segment& out) {
    if (row >= count()) return false;
    out.resize(kSegmentSize);
    // A previous read may have left eof or fail flags set, and those would make seekg and read do
    // nothing. For example, row 2 starts at byte 77760.
    in_.clear();
    in_.seekg(static_cast<std::streamoff>(row * kSegmentSize));
    in_.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(kSegmentSize));
    return in_.gcount() == static_cast<std::streamsize>(kSegmentSize);
}

std::optional<Trace> readTrace(const std::filesystem::path& directory) {
    const std::string d = base::genericText(directory);
    Trace trace;
    // A path ending in a separator has an empty filename, so the parent's name is used instead:
    // "traces/run1/" is named "run1".
    trace.name = base::genericText(directory.filename().empty() ? directory.parent_path().filename()
                                                                : directory.filename());

    std::string text;
    switch (readWhole(directory / "state.jsonl", kMaxStateBytes, text)) {
        case Read::kOk:
            break;
        case Read::kTooLarge:
            base::logMessage(base::kError, "%s: state.jsonl is larger than %zu bytes", d.c_str(),
                             kMaxStateBytes);
            return std::nullopt;
        // kMissing and kFailed both fall here and are reported as a missing state.jsonl.
        default:
            base::logMessage(base::kError,
                             "%s: no state.jsonl (record it with tools/re/record_traces.py)",
                             d.c_str());
            return std::nullopt;
    }
    auto rows = parseStateLines(text);
    if (const auto* error = std::get_if<std::string>(&rows)) {
        base::logMessage(base::kError, "%s: %s", d.c_str(), error->c_str());
        return std::nullopt;
    }
    trace.rows = std::move(std::get<std::vector<TraceRow>>(rows));

    // Unlike run.json, a missing dgroup.bin rejects the whole trace.
    if (!trace.snapshots.open(directory / "dgroup.bin")) {
        base::logMessage(base::kError, "%s: no dgroup.bin", d.c_str());
        return std::nullopt;
    }
    // One snapshot is read for each row and never the rest: bytes past the rows' snapshots,
    // whole or not, are no concern; a row whose snapshot is missing or cut is refused when met.

    std::string runText;
    // run.json alone may be absent. Every other failure to read or parse it rejects the trace,
    // just as a bad state.jsonl does.
    switch (readWhole(directory / "run.json", kMaxRunBytes, runText)) {
        case Read::kMissing:
            break;  // a recording without notes
        case Read::kOk: {
            auto run = parseRunJson(runText);
            if (const auto* error = std::get_if<std::string>(&run)) {
                base::logMessage(base::kError, "%s: %s", d.c_str(), error->c_str());
                return std::nullopt;
            }
            trace.run = std::move(std::get<TraceRun>(run));
            break;
        }
        case Read::kTooLarge:
            base::logMessage(base::kError, "%s: run.json is larger than %zu bytes", d.c_str(),
                             kMaxRunBytes);
            return std::nullopt;
        case Read::kFailed:
            base::logMessage(base::kError, "%s: run.json cannot be read", d.c_str());
            return std::nullopt;
    }
    return trace;
}

}  // namespace app

/*
 * Reads a play script of tick ranges and key words into records, then drives a GameApp headless
 * tick by tick with them, pressing each record's keys at its first tick through the pause flow and
 * feeding the held inputs to the simulation step. HeldInputs turns the records into per-tick count
 * changes sorted by tick, so that each tick applies only the changes that fall due; the run loop
 * must advance it with increasing ticks. Sound and music requests are collected into text logs,
 * chosen ticks are saved as an indexed frame and a composed screen picture, and a quick-save round
 * trip can be checked at the end. A load, write, capture or check failure, or a stopped
 * simulation, gives exit code 1.
 */
#include "app/tools/play_script.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <system_error>

#include "app/play/game_app.h"
#include "app/play/pause_flow.h"
#include "app/tools/quick_save_check.h"
#include "app/tools/step_file.h"
#include "base/asset_store.h"
#include "base/log.h"
#include "base/replace_file.h"
#include "base/text_lines.h"
#include "gfx/core/palette.h"
#include "gfx/core/png.h"
#include "gfx/film_strip.h"
#include "gfx/graphics_set.h"
#include "sim/script_blocks.h"
#include "sim/simulation.h"
#include "ui/menu_art.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// A tick number read leniently: the digits from the start up to the first other character (none
// gives 0), held within the range of an int.
int tickNumber(std::string_view text) {
    // A long long holds value * 10 + 9 while value is capped at INT_MAX, so the clamp itself never
    // overflows; "99999999999" stops growing at 2147483647.
    long long value = 0;
    for (char c : text) {
        // Reading stops at the first non-digit, so "12-20" gives 12 and "-5" gives 0; a tick is
        // never negative.
        if (!std::isdigit(static_cast<unsigned char>(c))) break;
        value = std::min<long long>(value * 10 + (c - '0'), INT_MAX);
    }
    return static_cast<int>(value);
}

// Adds one word to the record; false for a word that is none of the script's.
bool addWord(PlayScriptRecord& record, std::string_view word) {
    // Direction and fire words set bits of `held`; "space" and "fire" map to the same bit, so
    // either or both set it once.
    const struct {
        const char* word;
        std::uint8_t bit;
    } bits[] = {{"up", sim::kInputUp},       {"down", sim::kInputDown},  {"left", sim::kInputLeft},
                {"right", sim::kInputRight}, {"space", sim::kInputFire}, {"fire", sim::kInputFire}};
    for (const auto& b : bits) {
        if (word == b.word) {
            record.held |= b.bit;
            return true;
        }
    }
    // Key words set one bool each through a member pointer; repeating a word on a line only sets
    // the same flag again.
    const struct {
        const char* word;
        bool PlayScriptRecord::*flag;
    } keys[] = {{"esc", &PlayScriptRecord::esc},
                {"enter", &PlayScriptRecord::enter},
                {"start", &PlayScriptRecord::start},
                {"f5", &PlayScriptRecord::f5},
                {"f8", &PlayScriptRecord::f8}};
    for (const auto& k : keys) {
        if (word == k.word) {
            record.*k.flag = true;
            return true;
        }
    }
    return false;
}

// Limits an echoed word to its first 40 characters and replaces each non-printable byte with '?',
// so raw bytes from a binary file do not reach the log.
std::string printable(std::string_view word) {
    std::string out;
    for (char c : word.substr(0, 40)) {
        out += std::isprint(static_cast<unsigned char>(c)) ? c : '?';
    }
    return out;
}

// Read as the command line reads numbers: blanks, a sign, then the digits up to any other
// character (none: 0), held within the range of an int.
int leadingInt(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    // The sign counts only right after the leading blanks; a lone "-" gives 0.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        // The magnitude is capped at INT_MAX + 1 so that a negative value can reach INT_MIN:
        // "-99999999999" gives INT_MIN, while "99999999999" is then cut to INT_MAX.
        value = std::min<long long>(value * 10 + (text[i] - '0'), INT_MAX + 1LL);
    }
    value = negative ? -value : std::min<long long>(value, INT_MAX);
    return static_cast<int>(value);
}

}  // namespace

// The first error ends parsing and discards the records read so far; a valid script yields one
// record per line that has words.
std::variant<std::vector<PlayScriptRecord>, std::string> parsePlayScript(std::string_view text,
                                                                         const std::string& name) {
    std::vector<PlayScriptRecord> records;
    base::LineReader lines(text);
    std::string_view content;
    while (lines.next(content)) {
        const std::size_t line = lines.number();
        // Everything after the first '#' is dropped before splitting, so a line holding only a
        // comment yields no words and is skipped.
        content = content.substr(0, content.find('#'));
        // The error names the script and the reader's line number, e.g. "run.txt:7: unknown word
        // ...".
        const auto fail = [&](const std::string& why) {
            return name + ":" + std::to_string(line) + ": " + why;
        };

        const std::vector<std::string_view> words = base::splitWords(content);
        if (words.empty()) continue;

        // A range that ends before it starts holds nothing; its keys still act at its first tick.
        PlayScriptRecord record;
        const std::string_view tick = words[0];
        // Without a dash the record covers one tick; "10-20" gives first 10 and last 20, while
        // "10-" gives last 0 because no digits follow, so that record holds nothing.
        const std::size_t dash = tick.find('-');
        record.first = tickNumber(tick);
        record.last =
            dash == std::string_view::npos ? record.first : tickNumber(tick.substr(dash + 1));
        for (std::size_t w = 1; w < words.size(); ++w) {
            // One unknown word refuses the whole script, not just its line.
            if (!addWord(record, words[w])) {
                return fail("unknown word '" + printable(words[w]) +
                            "' (up, down, left, right, space, fire, esc, enter, start, f5, f8)");
            }
        }
        records.push_back(record);
    }
    return records;
}

// Duplicates are kept and empty pieces are skipped, so "5,,12," gives {5, 12} and an empty text
// gives no ticks.
std::vector<int> parseCaptureList(const std::string& text) {
    std::vector<int> ticks;
    std::size_t pos = 0;
    // The <= lets the piece after the last comma be read even when empty; pos then reaches size +
    // 1 and the loop ends.
    while (pos <= text.size()) {
        std::size_t comma = text.find(',', pos);
        if (comma == std::string::npos) comma = text.size();
        const std::string piece = text.substr(pos, comma - pos);
        if (!piece.empty()) ticks.push_back(leadingInt(piece));
        pos = comma + 1;
    }
    return ticks;
}

namespace {

// Each failure is logged and gives nullopt: a file over kMaxPlayScriptBytes, a path that is not a
// readable regular file, a short read, or a parse error.
std::optional<std::vector<PlayScriptRecord>> readPlayScript(const fs::path& path) {
    const std::string name = base::genericText(path);
    std::error_code error;
    // The size is fetched first so that an oversized file is refused before any buffer is
    // allocated; a size error is reported below as unreadable.
    const std::uintmax_t size = fs::file_size(path, error);
    if (!error && size > kMaxPlayScriptBytes) {
        base::logMessage(base::kError, "%s: larger than %zu bytes", name.c_str(),
                         kMaxPlayScriptBytes);
        return std::nullopt;
    }
    std::string text;
    std::ifstream in(path, std::ios::binary);
    // Directories and other non-regular paths are refused here even when the stream opened.
    if (error || !in || !fs::is_regular_file(path, error)) {
        base::logMessage(base::kError, "cannot read %s", name.c_str());
        return std::nullopt;
    }
    text.assign(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    // A file that shrinks between the size query and the read gives fewer bytes and is refused.
    if (in.gcount() != static_cast<std::streamsize>(size)) {
        base::logMessage(base::kError, "cannot read %s", name.c_str());
        return std::nullopt;
    }
    auto parsed = parsePlayScript(text, name);
    if (const auto* why = std::get_if<std::string>(&parsed)) {
        base::logMessage(base::kError, "%s", why->c_str());
        return std::nullopt;
    }
    return std::move(std::get<std::vector<PlayScriptRecord>>(parsed));
}

// What is held at each tick, from per-tick changes: a count per input bit (and esc) of the
// records that cover the tick.
class HeldInputs {
  public:
    // A record covering at least one tick adds +1 to its counters at `first` and -1 at last + 1;
    // at INT_MAX the -1 is left out because last + 1 would overflow, so that record holds to the
    // end. E.g. up over 0-9 and over 5-20 gives count 1 from tick 0, 2 from 5, 1 from 10 and 0
    // from 21. Ties in the sort may fall in any order, since their sums are the same.
    explicit HeldInputs(const std::vector<PlayScriptRecord>& records) {
        for (const PlayScriptRecord& r : records) {
            if (r.last < r.first) continue;  // holds at no tick
            add(r.first, r, 1);
            if (r.last < INT_MAX) add(r.last + 1, r, -1);
        }
        std::sort(changes_.begin(), changes_.end(),
                  [](const Change& a, const Change& b) { return a.tick < b.tick; });
    }

    // Advances to tick t (ticks come in increasing order).
    void advanceTo(int t) {
        // Applies every change due at or before t; counts of overlapping records add, so an input
        // stays held until the last record covering it ends.
        while (next_ < changes_.size() && changes_[next_].tick <= t) {
            const Change& c = changes_[next_++];
            for (std::size_t i = 0; i < counts_.size(); ++i) counts_[i] += c.delta[i];
        }
    }
    std::uint8_t held() const {
        std::uint8_t bits = 0;
        // Bit b of the result is set while counter b is positive, matching the bit positions `add`
        // reads from `held`.
        for (std::size_t b = 0; b < 5; ++b) {
            if (counts_[b] > 0) bits |= static_cast<std::uint8_t>(1u << b);
        }
        return bits;
    }
    bool esc() const { return counts_[5] > 0; }

  private:
    struct Change {
        int tick;
        std::array<int, 6> delta;
    };
    void add(int tick, const PlayScriptRecord& r, int sign) {
        Change c{tick, {}};
        // Spreads the record's five low held bits and its esc flag into one delta of +sign or 0
        // per counter.
        for (std::size_t b = 0; b < 5; ++b) c.delta[b] = (r.held >> b) & 1 ? sign : 0;
        c.delta[5] = r.esc ? sign : 0;
        changes_.push_back(c);
    }

    std::vector<Change> changes_;
    std::size_t next_ = 0;
    // Counters 0-4 follow the bits of `held`; counter 5 counts esc.
    std::array<int, 6> counts_{};
};

// The presented picture: the game's render with the pause menu drawn over it while the menu is
// open.
gfx::RgbaPicture composedPicture(const GameApp& game, const PauseFlow& flow) {
    gfx::RgbaPicture picture = game.render();
    if (flow.menuOpen()) flow.drawMenu(picture);
    return picture;
}

// Formats through a 32-byte buffer; snprintf cuts a longer name short.
std::string tickName(const char* pattern, int tick) {
    char name[32];
    std::snprintf(name, sizeof name, pattern, tick);
    return name;
}

// False when either picture could not be written (the writer has said why).
bool capture(const GameApp& game, const PauseFlow& flow, const fs::path& outDir, int tick) {
    std::vector<gfx::Rgb8> colours;
    // The shown palette is read as triples of DAC values converted to 8-bit colours; a trailing
    // incomplete triple is ignored.
    for (std::size_t i = 0; i + 2 < game.shownPalette().size(); i += 3) {
        colours.push_back({gfx::dacToRgb8(game.shownPalette()[i]),
                           gfx::dacToRgb8(game.shownPalette()[i + 1]),
                           gfx::dacToRgb8(game.shownPalette()[i + 2])});
    }
    // Both pictures are attempted even when the first fails, so one failure still leaves the other
    // on disk.
    const bool frame =
        gfx::saveIndexedPng(outDir / tickName("frame_%05d.png", tick), game.frame().pixels,
                            gfx::kFrameWidth, gfx::kFrameHeight, colours);
    const bool screen =
        gfx::saveRgbaPng(outDir / tickName("screen_%05d.png", tick), composedPicture(game, flow));
    return frame && screen;
}

}  // namespace

// One branch runs per record, in this priority: key capture, button capture, open menu, then
// hotkeys.
void pressScriptKeys(const PlayScriptRecord& r, PauseFlow& flow,
                     const std::function<gfx::RgbaPicture()>& picture) {
    if (flow.captureState() == kCaptureKey) {
        // While a key or button is being captured, only esc acts, as the escape key or as the
        // cancel button.
        if (r.esc) flow.keyCaptured(SDL_SCANCODE_ESCAPE);
    } else if (flow.captureState() == kCaptureButton) {
        if (r.esc) flow.buttonCaptured(kCancelButton);
    } else if (flow.menuOpen()) {
        // Commands go out in this fixed order, so a record with both down and enter moves before
        // it confirms.
        const std::pair<bool, MenuCommand> commands[] = {
            {(r.held & sim::kInputUp) != 0, kMenuUp},
            {(r.held & sim::kInputDown) != 0, kMenuDown},
            {(r.held & sim::kInputLeft) != 0, kMenuLeft},
            {(r.held & sim::kInputRight) != 0, kMenuRight},
            {r.enter, kMenuOk},
            {r.esc, kMenuBack},
            {r.start, kMenuButton}};
        for (const auto& [when, command] : commands) {
            if (when) flow.navigate(command);
        }
    } else if (r.esc || r.f5 || r.f8) {
        // Rendering is most of a tick's cost, and only these hotkeys take the picture.
        const gfx::RgbaPicture shown = picture();
        // esc, f5 and f8 act in that order, all on the same picture taken before any of them.
        if (r.esc) flow.handleHotkey(kPause, shown);
        if (r.f5) flow.handleHotkey(kQuickSave, shown);
        if (r.f8) flow.handleHotkey(kQuickLoad, shown);
    }
}

// Graphics, script blocks, the script and the menu art must all load; the film strip is optional
// and is passed as null when absent.
int runPlayScript(const GameData& data, const fs::path& dataRoot, const fs::path& scriptPath,
                  const std::string& captureAt, const fs::path& outDir, bool checkQuickSave,
                  const fs::path& startSteps, int startCount) {
    const std::optional<gfx::GraphicsSet> graphics =
        gfx::loadGraphicsSet(dataRoot, data.tiles, data.palette);
    if (!graphics) return 1;
    const sim::ScriptBlocks blocks = sim::loadScriptBlocks(data.world);
    if (!blocks.ok) return 1;
    const std::optional<std::vector<PlayScriptRecord>> records = readPlayScript(scriptPath);
    if (!records) return 1;
    const std::optional<gfx::FilmStrip> strip = gfx::loadFilmStrip(dataRoot, *graphics, data.world);
    const std::optional<ui::MenuArt> art = ui::loadMenuArt(dataRoot);
    if (!art) return 1;

    const auto game = std::make_unique<GameApp>(data, blocks, *graphics, strip ? &*strip : nullptr);
    std::error_code error;
    // An existing folder is accepted; the output folder must exist before any capture or log is
    // written into it.
    fs::create_directories(outDir, error);
    if (error || !fs::is_directory(outDir, error)) {
        base::logMessage(base::kError, "cannot create %s", base::genericText(outDir).c_str());
        return 1;
    }
    const auto flow = std::make_unique<PauseFlow>(*game, *art, outDir / "user");

    if (!startSteps.empty()) {
        std::optional<StepLog> steps = readStepFile(startSteps);
        if (!steps) return 1;
        // A negative count keeps every step, and so does a count at or beyond the log's size; a
        // log of 100 steps with count 40 keeps the first 40.
        if (startCount >= 0 && static_cast<std::size_t>(startCount) < steps->size()) {
            steps->resize(static_cast<std::size_t>(startCount));
        }
        SaveRecord start;
        start.keys = std::move(*steps);
        if (!game->replaySave(start)) return 1;
        base::logMessage(base::kInfo, "started from %zu steps of %s", start.keys.size(),
                         base::genericText(startSteps).c_str());
    }

    // The run lasts to the highest capture tick, or to tick 0 when there is none or all are
    // negative, unless the game stops first; the sort serves the binary search below.
    std::vector<int> captures = parseCaptureList(captureAt);
    int last = 0;
    for (int t : captures) last = std::max(last, t);
    std::sort(captures.begin(), captures.end());

    // The records by their first tick, file order kept among equals.
    std::vector<const PlayScriptRecord*> starting;
    for (const PlayScriptRecord& r : *records) starting.push_back(&r);
    // stable_sort keeps file order among records that start on the same tick, so their keys press
    // in the order written.
    std::stable_sort(starting.begin(), starting.end(),
                     [](const auto* a, const auto* b) { return a->first < b->first; });
    std::size_t nextStart = 0;
    HeldInputs inputs(*records);

    std::string sounds;
    std::string music;
    int ticks = 0;
    bool capturesWritten = true;
    for (int t = 0; t <= last; ++t) {
        inputs.advanceTo(t);
        const std::uint8_t held = inputs.held();
        while (nextStart < starting.size() && starting[nextStart]->first < t) ++nextStart;
        while (nextStart < starting.size() && starting[nextStart]->first == t) {
            // The render is deferred through the lambda so a tick renders only when a hotkey needs
            // the picture.
            pressScriptKeys(*starting[nextStart++], *flow, [&game] { return game->render(); });
        }
        bool running = true;
        // While the menu is open the game does not step; the tick still counts and can be
        // captured, but the simulation stays where it was.
        if (!flow->menuOpen()) {
            const GameAppState state = game->state();
            // Held esc reaches the step only after a stop, on a screen or during a fade-out;
            // otherwise esc acts only as the pause hotkey at a record's first tick.
            const bool escape = inputs.esc() && (!game->stopReason().empty() || state == kScreen ||
                                                 state == kFadeOut);
            running = game->step(held, escape);
        }
        ++ticks;
        // Each request becomes a line "TICK jump" or "TICK energy_NN.wav"; a level 3 request at
        // tick 40 gives "40 energy_03.wav".
        for (const gfx::SoundRequest& s : game->takeSoundRequests()) {
            sounds += std::to_string(t) +
                      (s.kind == gfx::kJumpSound ? std::string(" jump")
                                                 : " " + tickName("energy_%02d.wav", s.level)) +
                      "\n";
        }
        // Each request becomes a line "TICK tick" or "TICK tune N".
        for (const MusicRequest& m : game->takeMusicRequests()) {
            music +=
                std::to_string(t) +
                (m.kind == kExtraTick ? std::string(" tick") : " tune " + std::to_string(m.tune)) +
                "\n";
        }
        // The capture follows the step, so it shows the state this tick produced.
        if (std::binary_search(captures.begin(), captures.end(), t) &&
            !capture(*game, *flow, outDir, t)) {
            capturesWritten = false;  // the run goes on, but it has failed
        }
        // Breaking only after the logs and the capture keeps the final tick's sounds and picture.
        if (!running) break;
    }
    // The && skips music.txt when sounds.txt could not be replaced.
    const bool logsWritten = base::replaceFile(outDir / "sounds.txt", sounds) &&
                             base::replaceFile(outDir / "music.txt", music);

    const bool stopped = !game->stopReason().empty();
    if (stopped) base::logMessage(base::kError, "stopped: %s", game->stopReason().c_str());
    base::logMessage(base::kInfo, "played %d ticks", ticks);
    // The check runs even after a stop or a failed write, and its result joins the others in the
    // exit code.
    bool checked = true;
    if (checkQuickSave) {
        checked =
            app::checkQuickSave(*game, outDir, data, blocks, *graphics, strip ? &*strip : nullptr);
    }
    return stopped || !checked || !logsWritten || !capturesWritten ? 1 : 0;
}

}  // namespace app

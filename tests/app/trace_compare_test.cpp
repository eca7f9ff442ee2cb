// The trace comparison against traces the tests record from the port itself: the snapshot export
// and import as inverses, the verdicts and their exact lines, broken traces, pokes and pictures.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "app/play/game_data.h"
#include "app/tools/trace_compare.h"
#include "app/tools/trace_fields.h"
#include "app/tools/trace_reader.h"
#include "app/tools/trace_snapshot.h"
#include "gfx/compose.h"
#include "gfx/core/palette.h"
#include "gfx/core/png.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

struct Shipped {
    Shipped() {
        // Loads the content from the source tree's data directory, so every test here needs the
        // shipped data present.
        data = *app::loadGameData(testing_support::sourceDir() / "data");
        // The DOS game's actor table holds 9 records; the content pack's world has more.
        data.world.actors.resize(9);
        // The script blocks come from the trimmed world, the same world that each simulation and
        // each comparison uses.
        blocks = sim::loadScriptBlocks(data.world);
        graphics =
            gfx::loadGraphicsSet(testing_support::sourceDir() / "data", data.tiles, data.palette);
    }
    // Each call builds a fresh simulation over the shared data, so tests never carry game state
    // into one another; collision comes from the tile attributes.
    sim::Simulation simulation() const {
        return sim::Simulation(data.world, gfx::collisionAttributes(data.tiles), data.palette,
                               blocks);
    }
    app::GameData data;
    sim::ScriptBlocks blocks;
    // Dereferenced only where pictures are recorded or frames compared.
    std::optional<gfx::GraphicsSet> graphics;
};

const Shipped& shipped() {
    // Function-local static: built on the first call and shared by every test in this binary, so
    // the game data, scripts and graphics load only once; C++ makes that first construction
    // thread-safe.
    static const Shipped s;
    return s;
}

// Waits, then walks left out of the first room with a jump now and then.
std::uint8_t inputAt(int step) {
    if (step < 30) return 0;
    // In each cycle of 60 steps, three steps hold 5 and the rest hold 4: step 110 gives 110 % 60 =
    // 50 and holds 5, and step 113 gives 53 and is back to 4.
    return step % 60 >= 50 && step % 60 < 53 ? 5 : 4;
}

// A recording of the port: after the first half of every tick the state as a DOS snapshot and the
// row's facts, and with pictures the shown page whenever it holds a whole picture.
struct Recorder {
    // Each step records one row and one snapshot.
    int steps = 120;
    // When set, the shown page is also saved as a PNG at every step where it holds a whole
    // picture.
    bool pictures = false;
    std::function<void(sim::GameState&)> prepare{};            // the state before the first tick
    std::function<void(int, sim::GameState&)> afterCompare{};  // pokes, as the DOS memory changed

    // Returns the step after which the game ended, -1 when it did not.
    int record(const fs::path& dir) const {
        // Each step runs the first half of a tick, writes the row and the snapshot, applies the
        // pokes, then runs the second half; the files are written only after the last step.
        const Shipped& s = shipped();
        sim::Simulation simulation = s.simulation();
        // `prepare` runs after `startPlay`, so its changes are what the first tick sees.
        simulation.startPlay();
        if (prepare) prepare(simulation.state());
        std::optional<app::TracePages> pages;
        // Pages exist only when pictures are recorded; they take the simulation's draw commands
        // and hold the renderer used for the saved frames.
        if (pictures) pages.emplace(*s.graphics, s.data.world);
        std::string lines;
        std::vector<std::uint8_t> dgroup;
        int ended = -1;
        // Called after each half so draw commands never pile up between halves; without pages the
        // commands are taken and dropped.
        const auto drawn = [&] {
            const std::vector<sim::DrawCommand> commands = simulation.takeDrawCommands();
            if (pages) {
                for (const auto& c : commands) pages->apply(c);
            }
        };
        for (int i = 0; i < steps; ++i) {
            const std::uint8_t held = inputAt(i);
            // Each half returns whether it ran; a false result fails the test but recording goes
            // on.
            EXPECT_TRUE(sim::TickHalves::first(simulation, held));
            drawn();
            // Only complete shown pages are saved, named by step with five zero-padded digits:
            // step 24 becomes step_00024.png.
            if (pages && pages->shownComplete()) {
                gfx::IndexedFrame frame{};
                gfx::composeFrame(pages->renderer, simulation.state(), frame);
                char name[32];
                std::snprintf(name, sizeof name, "step_%05d.png", i);
                const auto colours = gfx::paletteRgbList(simulation.state().palette_current);
                EXPECT_TRUE(
                    gfx::saveIndexedPng(dir / "frames" / name, frame.pixels, 320, 200, colours));
            }
            const sim::GameState& state = simulation.state();
            // Frames advance two per step from 1000: step 20 is frame 1040 and step 40 is frame
            // 1080, the frames that the poke and divergence tests name.
            nlohmann::json row = {{"step", i},
                                  {"frame", 1000 + 2 * i},
                                  {"room", state.room},
                                  {"pstate", state.pstate}};
            // The field is written only when the simulation reported reading input at this step;
            // the "unread" test shows that dropping it counts as no read.
            if (simulation.inputRead()) row["held_read"] = held;
            lines += row.dump() + "\n";
            // The snapshot is taken after the first half and before any poke, so a poke at step i
            // shows first in row i + 1.
            const auto segment = app::exportSnapshot(state, s.blocks);
            EXPECT_TRUE(segment);
            // An export failure stops recording before either file is written.
            if (!segment) return ended;
            // dgroup.bin is the snapshots laid end to end, so row i starts at byte i times the
            // segment size (38880 in the tests below).
            dgroup.insert(dgroup.end(), segment->begin(), segment->end());
            // Runs after this row's snapshot and before the second half, like a change to DOS
            // memory between the two halves.
            if (afterCompare) afterCompare(i, simulation.state());
            EXPECT_TRUE(sim::TickHalves::second(simulation));
            drawn();
            // Keeps the first step at which `end_state` became nonzero; later steps are still
            // recorded.
            if (ended < 0 && simulation.state().end_state != 0) ended = i;
        }
        testing_support::writeText(dir / "state.jsonl", lines);
        testing_support::writeBytes(dir / "dgroup.bin", dgroup);
        return ended;
    }
};

// Changes one row of a recorded state.jsonl.
void editRow(const fs::path& dir, int row, const std::function<void(nlohmann::json&)>& edit) {
    // Every row is parsed and dumped again, so the layout of the whole file may change while the
    // values of untouched rows stay the same.
    std::string text = testing_support::readTextFile(dir / "state.jsonl");
    std::string out;
    std::size_t pos = 0;
    for (int i = 0; pos < text.size(); ++i) {
        const std::size_t end = text.find('\n', pos);
        nlohmann::json line = nlohmann::json::parse(text.substr(pos, end - pos));
        if (i == row) edit(line);
        out += line.dump() + "\n";
        pos = end + 1;
    }
    testing_support::writeText(dir / "state.jsonl", out);
}

// The code stays -1 until `compareTrace` returns; `out` and `err` hold what it printed.
struct Outcome {
    int code = -1;
    std::string out;
    std::string err;
};

// Without `frames` no graphics set is passed, so pictures are compared only when asked for.
Outcome compare(const fs::path& dir, app::TraceOptions options = {}, bool frames = false) {
    const Shipped& s = shipped();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Outcome o;
    // The tests below see 0 for a match, 1 for a divergence or a differing frame, 2 for a broken
    // trace and 3 for a stop at a poke that is not modelled.
    o.code = app::compareTrace(s.data, s.blocks, dir, options, frames ? &*s.graphics : nullptr);
    o.out = testing::internal::GetCapturedStdout();
    o.err = testing::internal::GetCapturedStderr();
    return o;
}

// What the import cannot know is reset as it resets it.
sim::GameState asImported(sim::GameState s) {
    // Both room copies take the current room, since the snapshot carries only the one room.
    s.entity_room = s.room;
    s.step_room = s.room;
    s.respawn_pending = 0;
    s.room_entry_pending = 0;
    s.end_state = 0;
    s.script_acc = 0;
    return s;
}

// Runs 420 ticks and checks the round trip at every fifteenth tick (0, 15, ..., 405), 28 samples
// in all, across more than one room.
TEST(TraceSnapshot, ExportAndImportAreInversesAlongAPlay) {
    const Shipped& s = shipped();
    sim::Simulation simulation = s.simulation();
    simulation.newGame();
    // The new game's state is the template that import fills in; the tests pass the same shape
    // each time.
    const sim::GameState shape = simulation.state();
    std::set<int> rooms;
    for (int i = 0; i < 420; ++i) {
        simulation.tick(inputAt(i));
        if (i % 15 != 0) continue;
        const sim::GameState& state = simulation.state();
        rooms.insert(state.room);
        const auto segment = app::exportSnapshot(state, s.blocks);
        ASSERT_TRUE(segment);
        ASSERT_EQ(segment->size(), app::kSegmentSize);
        // The result is either the rebuilt state or a text saying why the segment was refused.
        const app::ImportResult imported = app::importSnapshot(*segment, s.blocks, shape);
        ASSERT_TRUE(std::holds_alternative<sim::GameState>(imported))
            << std::get<std::string>(imported);
        EXPECT_EQ(std::get<sim::GameState>(imported), asImported(state)) << "tick " << i;
        // Every entry of the comparison agrees with the state it was made from.
        const app::FieldTable table = app::buildFieldTable(state, *segment, s.blocks);
        EXPECT_EQ(table.fault, "");
        EXPECT_EQ(table.entries.size(), 39u);  // the field table and the two pages of cells
        for (const auto& e : table.entries) EXPECT_EQ(e.port, e.original) << e.name;
    }
    EXPECT_GE(rooms.size(), 2u);  // the walk leaves the first room
}

// Every case damages a copy of one good snapshot and checks the exact text of the refusal.
TEST(TraceSnapshot, EveryImportFailure) {
    const Shipped& s = shipped();
    sim::Simulation simulation = s.simulation();
    simulation.newGame();
    const sim::GameState shape = simulation.state();
    // The export of a fresh game; each case starts again from this unchanged copy.
    const app::Segment good = *app::exportSnapshot(shape, s.blocks);
    // Writes a 16-bit value little-endian: 0x6CB2 puts 0xB2 at `at` and 0x6C at `at + 1`.
    const auto word = [](app::Segment& seg, std::size_t at, std::uint16_t v) {
        seg[at] = static_cast<std::uint8_t>(v);
        seg[at + 1] = static_cast<std::uint8_t>(v >> 8);
    };
    const struct {
        const char* what;
        std::function<void(app::Segment&)> change;
        std::string error;
    } cases[] = {
        {"short", [](app::Segment& seg) { seg.resize(38879); },
         "the snapshot holds 38879 bytes, not 38880"},
        {"inventory between records", [&](app::Segment& seg) { word(seg, 23223, 27297 + 7); },
         "inventory slot is not an object record"},
        {"inventory past the objects", [&](app::Segment& seg) { word(seg, 23225, 27297 + 6 * 88); },
         "inventory slot is not an object record"},
        {"entity ip", [&](app::Segment& seg) { word(seg, 37085 + 15 * 4 + 3, 0x6CB2); },
         "entity 4: a script pointer is not an instruction or graphic list"},
        {"entity gfx", [&](app::Segment& seg) { word(seg, 37085 + 15 * 9 + 7, 1); },
         "entity 9: a script pointer is not an instruction or graphic list"},
        {"entity room", [&](app::Segment& seg) { seg[37085 + 15 * 2] ^= 0x40; },
         "entity 2 is not in the room the world says"},
        {"shared thread", [&](app::Segment& seg) { word(seg, 30492, 0x6CB1); },
         "the shared thread's pointer is not an instruction"},
        {"first actor", [&](app::Segment& seg) { word(seg, 22779, 23375 + 5); },
         "the first actor pointer is not an actor record"},
        {"tile cache", [&](app::Segment& seg) { word(seg, 8462, 38000); },
         "the tile cache page at ds:9470 runs past the 38880-byte data segment"},
    };
    // A fresh copy per case, so each refusal comes from one change alone.
    for (const auto& c : cases) {
        app::Segment segment = good;
        c.change(segment);
        // The refusal comes from the segment alone, since `shape` is the same as in the good
        // export.
        const app::ImportResult imported = app::importSnapshot(segment, s.blocks, shape);
        ASSERT_TRUE(std::holds_alternative<std::string>(imported)) << c.what;
        EXPECT_EQ(std::get<std::string>(imported), c.error) << c.what;
    }
    // A world with more entities than the segment holds is refused, not read out of bounds.
    sim::GameState large = shape;
    while (large.entities.size() < 130) large.entities.push_back({-1, -1, 0, 0, -1, 0});
    const app::ImportResult imported = app::importSnapshot(good, s.blocks, large);
    EXPECT_EQ(std::get<std::string>(imported),
              "the world's script entities (130) do not fit in the DOS game's table of 119");
    // Export refuses the same world and returns an empty result.
    EXPECT_FALSE(app::exportSnapshot(large, s.blocks));
    // So is a world with more actors than the 9 records before the balls (the content pack's).
    sim::GameState crowded = shape;
    // One actor past the nine that `Shipped` kept, so the error reports 10.
    crowded.actors.push_back({});
    EXPECT_EQ(std::get<std::string>(app::importSnapshot(good, s.blocks, crowded)),
              "the world's actors (10) do not fit in the DOS game's table of 9");
}

TEST(TraceSnapshot, PokesWriteWhatTheDosMemoryHeld) {
    sim::Simulation simulation = shipped().simulation();
    simulation.newGame();
    const sim::GameState base = simulation.state();
    // A poke text parses to a `Poke`, to `monostate` for a note, or to an error text; `std::get`
    // throws here if a good text does not parse as a poke.
    const auto poke = [](const std::string& text) {
        return std::get<app::Poke>(app::parsePoke(text));
    };
    const struct {
        const char* text;
        std::function<void(sim::GameState&)> expect;
    } good[] = {
        {"10:5AB0=07", [](sim::GameState& s) { s.energy = 7; }},
        {"10:5d16=09", [](sim::GameState& s) { s.lives = 9; }},
        {"10:63A3=0102", [](sim::GameState& s) { s.flags[0] = 1, s.flags[1] = 2; }},
        {"10:5D0=3412FFFF21",
         [](sim::GameState& s) {
             // The bytes 34 12 become 0x1234 and FF FF becomes -1, so the words are read
             // little-endian and signed.
             s.checkpoint = {0x1234, -1, 0x21, 0};
         }},
        {"10:6AA7=05", [](sim::GameState& s) { s.objects[1].room = 5; }},
        {"10:5AB5=B36A", [](sim::GameState& s) { s.inventory[0] = 3; }},
        {"10:90EB=2A", [](sim::GameState& s) { s.entities[0].var = 42; }},
    };
    for (const auto& c : good) {
        sim::GameState state = base;
        sim::GameState expected = base;
        c.expect(expected);
        // `applyPoke` returns no value on success and the error text otherwise.
        EXPECT_EQ(app::applyPoke(poke(c.text), state), std::nullopt) << c.text;
        EXPECT_EQ(state, expected) << c.text;
    }
    const struct {
        const char* text;
        const char* error;
    } bad[] = {
        {"10:5AB1=00", "poke at ds:5AB1"},
        {"10:63A2=0000", "poke at ds:63A2"},  // the byte before the flags: nothing changes
        {"10:5AB0=0700", "poke at ds:5AB1"},  // the energy is not written either
        {"10:5AB5=0100", "inventory poke is not an object record"},
        {"10:90E6=01", "poke at ds:90E6"},  // an entity's wait byte
    };
    // A refused poke leaves the whole state untouched, even when some of its bytes would land on a
    // modelled field, as "5AB0=0700" shows.
    for (const auto& c : bad) {
        sim::GameState state = base;
        EXPECT_EQ(app::applyPoke(poke(c.text), state), c.error);
        EXPECT_EQ(state, base) << c.text;
    }
    // Texts without the FRAME:ADDRESS=BYTES shape count as notes and are skipped rather than
    // refused.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(app::parsePoke("a note")));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(app::parsePoke("12=34")));
    // Malformed pokes are refused: a frame that is not hex, an odd number of byte digits, no
    // bytes, an address that is not hex, an address of five digits, and two bytes starting at
    // FFFF.
    for (const char* text : {"x:5AD0=07", "10:5AD0=7", "10:5AD0=", "10:ZZ=07", "10:12345=00",
                             "10:FFFF=0000", "10=5:00"}) {
        EXPECT_TRUE(std::holds_alternative<std::string>(app::parsePoke(text))) << text;
    }
}

TEST(TraceSnapshot, DifferencesAreDescribedInFull) {
    // A value of one element prints bare, a longer one prints in brackets.
    EXPECT_EQ(app::describeDifference({"x", {120}, {121}}), "x: port 120, original 121");
    EXPECT_EQ(app::describeDifference({"checkpoint", {1, 2, 3, 0}, {1, 2, 3, 1}}),
              "checkpoint: port [1 2 3 0], original [1 2 3 1]");
    // The two lists differ at the 20 indexes 2 to 21, but only the first twelve, [2] to [13], are
    // printed.
    app::FieldEntry many{"flags", std::vector<long>(22, 0), std::vector<long>(22, 0)};
    for (int i = 2; i < 22; ++i) many.original[static_cast<std::size_t>(i)] = 1;
    EXPECT_EQ(app::describeDifference(many),
              "flags: (index port/original) [2] 0/1 [3] 0/1 [4] 0/1 [5] 0/1 [6] 0/1 [7] 0/1 "
              "[8] 0/1 [9] 0/1 [10] 0/1 [11] 0/1 [12] 0/1 [13] 0/1");
}

TEST(TraceReader, RowsAndNotes) {
    // The CRLF line, the empty line and the line of spaces are skipped, so two rows remain; the
    // second has none of the known fields.
    const auto rows = std::get<std::vector<app::TraceRow>>(app::parseStateLines(
        "{\"step\": 4, \"frame\": 9, \"room\": 3, \"pstate\": 1, \"held_read\": 8}\r\n\n  \n"
        "{\"other\": [1, 2]}"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].step, 4);
    EXPECT_EQ(rows[0].heldRead, 8);
    // A missing step reads as -1, and missing room and held_read stay empty.
    EXPECT_EQ(rows[1].step, -1);
    EXPECT_EQ(rows[1].room, std::nullopt);
    EXPECT_EQ(rows[1].heldRead, std::nullopt);
    // -1 selects the first row here, not the row whose step is -1; 5 matches no row.
    EXPECT_EQ(app::findStartRow(rows, -1), 0u);
    EXPECT_EQ(app::findStartRow(rows, 5), std::nullopt);

    const struct {
        std::string text;
        std::string error;
    } bad[] = {
        {"{}\n{\"step\": 1\n", "bad line in state.jsonl (line 2: not JSON)"},
        {"\n\n[1]\n", "bad line in state.jsonl (line 3: not an object)"},
        {"{\"room\": 256}",
         "bad line in state.jsonl (line 1: \"room\" is not an integer from 0 "
         "to 255)"},
        {"{\"step\": \"7\"}",
         "bad line in state.jsonl (line 1: \"step\" is not an integer from "
         "-1 to 2147483647)"},
        {"{\"held_read\": 1.5}",
         "bad line in state.jsonl (line 1: \"held_read\" is not an "
         "integer from 0 to 255)"},
        {"{\"a\": \"" + std::string(70000, 'x') + "\"}",
         "bad line in state.jsonl (line 1: longer than 65536 bytes)"},
    };
    for (const auto& c : bad) {
        const auto parsed = app::parseStateLines(c.text);
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.error;
        EXPECT_EQ(std::get<std::string>(parsed), c.error);
    }

    // The note is dropped, so one poke remains; its address is read as hex, giving 0x5AB0.
    const auto run = std::get<app::TraceRun>(app::parseRunJson(
        R"({"outcomes": [{"outcome": "ending", "after_step": 70}], "pokes": ["a note", "5:5AB0=01"]})"));
    ASSERT_EQ(run.outcomes.size(), 1u);
    EXPECT_EQ(run.outcomes[0].afterStep, 70);
    ASSERT_EQ(run.pokes.size(), 1u);
    EXPECT_EQ(run.pokes[0].address, 0x5AB0u);
    const struct {
        const char* text;
        const char* error;
    } badRuns[] = {
        {"[]", "run.json is not a JSON object"},
        {"{\"outcomes\": {}}", "run.json: \"outcomes\" is not an array"},
        {"{\"outcomes\": [{\"outcome\": \"ending\"}]}",
         "run.json: outcome 0 needs a text \"outcome\" and an integer \"after_step\""},
        {"{\"pokes\": [\"1:2=3\"]}",
         "run.json: poke \"1:2=3\" is not FRAME:ADDRESS=BYTES in hexadecimal"},
        {"{\"pokes\": [7]}", "run.json: poke 0 is not a text"},
    };
    for (const auto& c : badRuns) {
        EXPECT_EQ(std::get<std::string>(app::parseRunJson(c.text)), c.error);
    }
}

// Each test gets its own temporary directory; `trace` records into a subdirectory of it and
// ignores the ending step that `record` returns.
class TraceCompare : public testing::Test {
  protected:
    fs::path trace(const std::string& name, const Recorder& recorder = {}) {
        const fs::path dir = tmp / name;
        recorder.record(dir);
        return dir;
    }
    TempDir tmp;
};

TEST_F(TraceCompare, OwnRecordingsMatchStepForStep) {
    const fs::path dir = trace("walk", Recorder{.steps = 420});
    // With `newGame` the comparison starts from a fresh game instead of importing the start row.
    Outcome o = compare(dir, {.newGame = true});
    EXPECT_EQ(o.code, 0) << o.out << o.err;
    EXPECT_EQ(o.out,
              "walk: port matches the original for 420 steps (from step 0; 4 room entries)\n");

    // From a recorded snapshot: the start row is imported and the rest compared.
    o = compare(dir, {.fromStep = 200});
    EXPECT_EQ(o.code, 0) << o.out << o.err;
    EXPECT_EQ(o.out,
              "walk: port matches the original for 219 steps (from step 200; 2 room entries)\n");

    // Verbose: one line per compared step.
    o = compare(dir, {.fromStep = 417, .verbose = true});
    EXPECT_EQ(o.out,
              "step 418: room 6 x 156 y 109 vy -12 state 7 frame 16 energy 46\n"
              "step 419: room 6 x 154 y 106 vy -11 state 7 frame 17 energy 46\n"
              "walk: port matches the original for 2 steps (from step 417; 0 room entries)\n");
}

TEST_F(TraceCompare, BrokenTracesAreRefusedWithTheirLines) {
    // A 40-step recording; each case below damages its own copy of it.
    const fs::path good = trace("good", Recorder{.steps = 40});
    const auto copy = [&](const std::string& name) {
        const fs::path dir = tmp / name;
        fs::copy(good, dir, fs::copy_options::recursive);
        return dir;
    };
    const std::string state = testing_support::readTextFile(good / "state.jsonl");
    const std::vector<std::uint8_t> dgroup = testing_support::readBytes(good / "dgroup.bin");
    const struct {
        const char* name;
        std::function<void(const fs::path&)> damage;
        int code;
        std::string out;
        std::string err;
    } cases[] = {
        {"no_state", [](const fs::path& d) { fs::remove(d / "state.jsonl"); }, 2, "",
         "no state.jsonl (record it with tools/re/record_traces.py)"},
        {"bad_line",
         [&](const fs::path& d) {
             std::string s = state;
             s.insert(s.find('\n', s.find('\n') + 1) + 1, "{\"step\": 2,\n");
             testing_support::writeText(d / "state.jsonl", s);
         },
         2, "", "bad line in state.jsonl (line 3: not JSON)"},
        {"no_dgroup", [](const fs::path& d) { fs::remove(d / "dgroup.bin"); }, 2, "",
         "no dgroup.bin"},
        {"cut_snapshot",
         [&](const fs::path& d) {
             // 100 bytes short leaves rows 0 to 38 whole and row 39 without a full snapshot.
             testing_support::writeBytes(d / "dgroup.bin", {dgroup.begin(), dgroup.end() - 100});
         },
         2, "", "cut_snapshot: no snapshot for row 39"},
        {"short_dgroup",
         [&](const fs::path& d) {
             // Two snapshots fewer leave both rows 38 and 39 without one; the error names row 38,
             // the first.
             testing_support::writeBytes(d / "dgroup.bin",
                                         {dgroup.begin(), dgroup.end() - 2 * 38880});
         },
         2, "", "short_dgroup: no snapshot for row 38"},
        {"bad_run", [](const fs::path& d) { testing_support::writeText(d / "run.json", "{"); }, 2,
         "", "run.json is not a JSON object"},
        {"no_start",
         [&](const fs::path& d) {
             std::string s;
             // Forty rows that hold only a step, with no other field of a real row; the comparison
             // finds no starting step in them.
             for (int i = 0; i < 40; ++i) s += "{\"step\": " + std::to_string(i) + "}\n";
             testing_support::writeText(d / "state.jsonl", s);
         },
         2, "", "no starting step in the trace"},
        {"bad_start",
         [&](const fs::path& d) {
             std::vector<std::uint8_t> bytes = dgroup;
             bytes[23221] = 1;  // the first inventory slot of row 0
             testing_support::writeBytes(d / "dgroup.bin", bytes);
         },
         2, "bad_start: cannot start from step 0: inventory slot is not an object record\n", ""},
        {"bad_cache",
         [&](const fs::path& d) {
             std::vector<std::uint8_t> bytes = dgroup;
             // The bytes FF 97, read little-endian, give 0x97FF, the address that the message
             // names.
             bytes[38880 * 5 + 8460] = 0xFF;  // row 5's back page points past the end
             bytes[38880 * 5 + 8461] = 0x97;
             testing_support::writeBytes(d / "dgroup.bin", bytes);
         },
         2, "",
         "bad_cache: row 5: the tile cache page at ds:97FF runs past the 38880-byte data "
         "segment"},
    };
    // Errors must appear on stderr with the "[error] " prefix; cases with an empty `err` expect
    // stderr to stay empty.
    for (const auto& c : cases) {
        const fs::path dir = copy(c.name);
        c.damage(dir);
        const Outcome o = compare(dir);
        EXPECT_EQ(o.code, c.code) << c.name << o.err;
        EXPECT_EQ(o.out, c.out) << c.name;
        if (c.err.empty()) {
            EXPECT_EQ(o.err, "") << c.name;
        } else {
            EXPECT_NE(o.err.find("[error] "), std::string::npos) << c.name;
            EXPECT_NE(o.err.find(c.err), std::string::npos) << c.name << ": " << o.err;
        }
    }
}

// Each row reads its own snapshot and nothing else: bytes after the rows' snapshots, whole
// snapshots or part of one, change nothing.
TEST_F(TraceCompare, BytesBeyondTheRowsSnapshotsAreNeverRead) {
    const fs::path good = trace("good", Recorder{.steps = 40});
    const std::vector<std::uint8_t> dgroup = testing_support::readBytes(good / "dgroup.bin");
    const Outcome expected = compare(good);
    ASSERT_EQ(expected.code, 0) << expected.out << expected.err;
    for (const std::size_t extra :
         {std::size_t{38880}, std::size_t{2 * 38880 + 5}, std::size_t{100}}) {
        const fs::path dir = tmp / ("extra_" + std::to_string(extra));
        fs::copy(good, dir, fs::copy_options::recursive);
        std::vector<std::uint8_t> more = dgroup;
        // The added bytes are filled with 0xA5.
        more.resize(dgroup.size() + extra, 0xA5);
        testing_support::writeBytes(dir / "dgroup.bin", more);
        const Outcome o = compare(dir);
        EXPECT_EQ(o.code, 0) << extra << o.err;
        std::string out = o.out;
        // The summary starts with the trace directory's name, so it is swapped for "good" before
        // the outputs are compared.
        out.replace(0, dir.filename().string().size(), "good");
        EXPECT_EQ(out, expected.out) << extra;
        EXPECT_EQ(o.err, "") << extra;
    }
}

// A new game is compared from row 0, but the start row is still searched: the summary names its
// step, and a trace without one is refused.
TEST_F(TraceCompare, ANewGameStillSearchesTheStartRow) {
    const fs::path dir = trace("walk", Recorder{.steps = 40});
    // A new game still compares all 40 rows from row 0, while the summary names step 7 as the
    // start row found.
    Outcome o = compare(dir, {.fromStep = 7, .newGame = true});
    EXPECT_EQ(o.code, 0) << o.out << o.err;
    EXPECT_EQ(o.out,
              "walk: port matches the original for 40 steps (from step 7; 1 room entries)\n");

    // Row 7 was the only row with step 7; after this no start row exists and the trace is refused
    // even for a new game.
    editRow(dir, 7, [](nlohmann::json& row) { row["step"] = 1007; });
    o = compare(dir, {.fromStep = 7, .newGame = true});
    EXPECT_EQ(o.code, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_NE(o.err.find("[error] " + dir.generic_string() + ": no starting step in the trace"),
              std::string::npos)
        << o.err;
}

TEST_F(TraceCompare, DifferencesAndEndingsAreTheVerdicts) {
    const fs::path good = trace("good", Recorder{.steps = 60});
    const std::vector<std::uint8_t> dgroup = testing_support::readBytes(good / "dgroup.bin");
    const auto copy = [&](const std::string& name) {
        const fs::path dir = tmp / name;
        fs::copy(good, dir, fs::copy_options::recursive);
        return dir;
    };
    // Patches bytes inside one row's snapshot, which starts at 38880 times the row number.
    const auto withBytes = [&](const fs::path& dir, std::size_t row, std::size_t at,
                               std::vector<std::uint8_t> values) {
        std::vector<std::uint8_t> bytes = dgroup;
        for (std::size_t i = 0; i < values.size(); ++i) bytes[38880 * row + at + i] = values[i];
        testing_support::writeBytes(dir / "dgroup.bin", bytes);
    };

    fs::path dir = copy("moved");
    // Little-endian 00 01 is 256; step 40 is frame 1000 + 2 * 40 = 1080.
    withBytes(dir, 40, 23209, {0x00, 0x01});  // x = 256 at row 40
    Outcome o = compare(dir, {.newGame = true});
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.out,
              "moved: DIVERGED at step 40 (frame 1080), held 4:\n  x: port 86, original 256\n");

    dir = copy("objects");
    // 96 bytes of 0xEE cover sixteen records of 6 bytes; the comparison imports row 30 and then
    // diverges at row 33.
    withBytes(dir, 33, 27297, std::vector<std::uint8_t>(96, 0xEE));
    o = compare(dir, {.fromStep = 30});
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.out.substr(0, o.out.find('\n')),
              "objects: DIVERGED at step 33 (frame 1066), held 4:");
    // Twelve brackets match the limit of twelve listed indexes seen in the difference test.
    EXPECT_EQ(std::count(o.out.begin(), o.out.end(), '['), 12);
    EXPECT_NE(o.out.find("  objects (6 bytes each): (index port/original) [0] "),
              std::string::npos);

    // A row that claims no input was read.
    dir = copy("unread");
    // Without `held_read` the original is taken to have read no input at step 45, and its other
    // fields then differ from the port's.
    editRow(dir, 45, [](nlohmann::json& row) { row.erase("held_read"); });
    o = compare(dir, {.newGame = true});
    EXPECT_EQ(o.out,
              "unread: DIVERGED at step 45 (frame 1090), held 0:\n"
              "  input read: port 1, original 0\n"
              "  pstate: port 4, original 2\n"
              "  pcount: port 12, original 15\n"
              "  input: port [0 255], original [4 255]\n");

    dir = copy("ended");
    // The run claims an ending after step 59, which the port's 60 steps never reach.
    testing_support::writeText(dir / "run.json",
                               R"({"outcomes": [{"outcome": "ending", "after_step": 59}]})");
    o = compare(dir, {.newGame = true});
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.out, "ended: DIVERGED: the original ended the game but the port did not\n");

    // The recording leaves the game at row 50: the rows before it decide.
    dir = copy("left");
    // Room 80 at row 50 stops the comparison there; rows 0 to 49 all match, so 50 steps are
    // reported.
    editRow(dir, 50, [](nlohmann::json& row) { row["room"] = 80; });
    o = compare(dir, {.newGame = true});
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(o.out,
              "left: port matches the original for 50 steps (from step 0; 1 room entries)\n");
}

TEST_F(TraceCompare, TheGameEndsAsRecordedOrNot) {
    // One life left and a death that has counted down: after the fade to black the game is over.
    Recorder dying{.steps = 80};
    dying.prepare = [](sim::GameState& s) {
        s.lives = 1;
        s.dying = {1, 1};
    };
    const fs::path dir = tmp / "over";
    // `end` is the first step at which the port's game ended.
    const int end = dying.record(dir);
    ASSERT_GT(end, 1);
    const std::string step = std::to_string(end);
    // Starting from row 0 imports the prepared state instead of starting a new game.
    Outcome o = compare(dir, {.fromStep = 0});
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.out, "over: DIVERGED after step " + step +
                         ": port game_over, original continues or differs\n");

    // The run now lists both an ending and a game over after the same step; the summary reports
    // the game over as matching.
    testing_support::writeText(dir / "run.json", R"({"outcomes": [{"outcome": "ending",
        "after_step": )" + step + R"(}, {"outcome": "game_over", "after_step": )" +
                                                     step + "}]}");
    o = compare(dir, {.fromStep = 0});
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(o.out, "over: outcome after step " + step + " matches: game_over\n" +
                         "over: port matches the original for " + step +
                         " steps (from step 0; 0 room entries)\n");
}

TEST_F(TraceCompare, PokesAreAppliedOnceAtTheirFrame) {
    // The recorded game was given energy at frame 1040 (row 20) and a flag at 1100.
    Recorder poked{.steps = 80};
    // Each change happens after that step's snapshot, so row 20 still shows the old energy and row
    // 21 the new one.
    poked.afterCompare = [](int step, sim::GameState& s) {
        if (step == 20) s.energy = 12;
        if (step == 50) s.flags[200] = 1;
    };
    const fs::path dir = tmp / "poked";
    poked.record(dir);
    // 0x0C is the 12 of step 20; flags start at ds:63A3, and 0x63A3 + 200 = 0x646B, the flag set
    // at step 50.
    testing_support::writeText(dir / "run.json",
                               R"({"pokes": ["1040:5AB0=0C", "a note", "1099:646B=01"]})");
    Outcome o = compare(dir, {.newGame = true});
    EXPECT_EQ(o.code, 0) << o.out;
    EXPECT_EQ(o.out,
              "poked: port matches the original for 80 steps (from step 0; 1 room entries)\n");

    // A poke at an address that is not modelled stops the comparison at step 21 with code 3, after
    // reporting the steps that matched.
    testing_support::writeText(dir / "run.json", R"({"pokes": ["1040:5AB0=0C", "1041:1234=00"]})");
    o = compare(dir, {.newGame = true});
    EXPECT_EQ(o.code, 3);
    EXPECT_EQ(o.out,
              "poked: stopped at step 21: not modelled: poke at ds:1234\n"
              "poked: port matches the original for 22 steps, then stops\n");
}

TEST_F(TraceCompare, FramesAreComparedPixelForPixelAndBubblesSaved) {
    const fs::path dir = trace("pictures", Recorder{.steps = 60, .pictures = true});
    const fs::path before = fs::current_path();
    // The comparison writes under build/frames relative to the working directory, so it runs
    // inside the temporary directory; the old directory is restored before the results are
    // checked.
    fs::current_path(tmp.path());
    Outcome o = compare(dir, {.newGame = true}, true);
    EXPECT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(o.out,
              "pictures: port matches the original for 60 steps (from step 0; 1 room "
              "entries), 60 frames pixel for pixel\n");
    // The workshop's four speech bubbles of step 24.
    for (const char* name :
         {"bubble_000.png", "bubble_001.png", "bubble_002.png", "bubble_003.png"}) {
        EXPECT_TRUE(fs::exists(tmp / "build/frames/pictures" / name)) << name;
    }
    EXPECT_FALSE(fs::exists(tmp / "build/frames/pictures/bubble_004.png"));

    // One pixel changed in the picture of step 30; the picture of step 10 is missing.
    fs::remove(dir / "frames/step_00010.png");
    gfx::IndexedPicture picture = *gfx::loadIndexedPng(dir / "frames/step_00030.png");
    // Flips the low bit of the pixel at x 5, y 60, the single-pixel box that the message reports.
    picture.pixels[60 * 320 + 5] ^= 1;
    // Written back with the shipped palette, so only the pixel index differs.
    gfx::saveIndexedPng(dir / "frames/step_00030.png", picture.pixels, 320, 200,
                        gfx::paletteRgbList(shipped().data.palette));
    o = compare(dir, {.newGame = true}, true);
    fs::current_path(before);
    EXPECT_EQ(o.code, 1);
    // Steps 0 to 29 give 30 pictures; the step-10 picture is missing and skipped without a report,
    // which leaves 29 equal frames before step 30.
    EXPECT_EQ(o.out,
              "pictures: FRAME DIFFERS at step 30 (frame 1060) after 29 equal frames\n"
              "  frame: 1 pixels differ in (5,60)-(5,60); port frame saved to "
              "build/frames/pictures/step_00030_port.png\n");
    EXPECT_TRUE(fs::exists(tmp / "build/frames/pictures/step_00030_port.png"));
}

}  // namespace

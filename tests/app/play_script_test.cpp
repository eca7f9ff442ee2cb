// The scripted player: its script reader, and plays of the shipped game through the title, the
// speech bubbles, quick save and load and the pause menu, with their logs and pictures.
#include <gtest/gtest.h>

#include <climits>

#include <nlohmann/json.hpp>

#include "app/play/game_data.h"
#include "app/play/pause_flow.h"
#include "app/tools/play_script.h"
#include "app/tools/step_file.h"
#include "fixture_game_data.h"
#include "gfx/core/png.h"
#include "support/test_support.h"
#include "ui/menu_art.h"

namespace {

namespace fs = std::filesystem;
using app::PlayScriptRecord;
using testing_support::TempDir;

TEST(PlayScriptReader, LinesBecomeRecordsInFileOrder) {
    // Blank lines and lines holding only a comment give no record, and trailing comments are
    // dropped. Tabs and a CRLF ending are accepted, and a single tick sets first and last to the
    // same value. esc, enter, start, f5 and f8 set their own flags on the record, while the other
    // words go into held.
    const auto parsed = app::parsePlayScript(
        "# a comment\n10-20 right fire  # walk and act\n\n 5\tf5\r\n5 up up space\n"
        "0 esc enter start f8 down left\n",
        "s.txt");
    ASSERT_TRUE(std::holds_alternative<std::vector<PlayScriptRecord>>(parsed))
        << std::get<std::string>(parsed);
    const std::vector<PlayScriptRecord> expected = {
        {.first = 10, .last = 20, .held = 24},
        {.first = 5, .last = 5, .f5 = true},
        {.first = 5, .last = 5, .held = 17},
        {.first = 0, .last = 0, .held = 6, .esc = true, .enter = true, .start = true, .f8 = true},
    };
    EXPECT_EQ(std::get<std::vector<PlayScriptRecord>>(parsed), expected);

    // Tick fields are read leniently, a range's end after its first "-".
    const struct {
        const char* field;
        int first, last;
    } ticks[] = {
        {"5x", 5, 5},
        {"20-10", 20, 10},
        {"-4", 0, 4},
        {"4-", 4, 0},
        {"3-4-5", 3, 4},
        {"x", 0, 0},
        {"+3", 0, 0},
        {"007-0x9", 7, 0},
        {"2147483648", INT_MAX, INT_MAX},
        {"1-99999999999999", 1, INT_MAX},
    };
    // Reading stops at the first non-digit, a missing number reads as 0, a leading + is not taken,
    // and values past int range clamp to INT_MAX. For example, 007-0x9 gives 7 and then 0, the 0
    // before x, and 3-4-5 keeps only 3 and 4.
    for (const auto& c : ticks) {
        const auto result = app::parsePlayScript(std::string(c.field) + " f5\n", "s.txt");
        ASSERT_TRUE(std::holds_alternative<std::vector<PlayScriptRecord>>(result)) << c.field;
        EXPECT_EQ(std::get<std::vector<PlayScriptRecord>>(result),
                  (std::vector<PlayScriptRecord>{{.first = c.first, .last = c.last, .f5 = true}}))
            << c.field;
    }

    // Words stay strict.
    const struct {
        const char* text;
        const char* error;
    } bad[] = {
        {"1 up\n2 jmp\n",
         "s.txt:2: unknown word 'jmp' (up, down, left, right, space, fire, esc, "
         "enter, start, f5, f8)"},
        {"UP 3\n",
         "s.txt:1: unknown word '3' (up, down, left, right, space, fire, esc, enter, "
         "start, f5, f8)"},
        {"7 Up\n",
         "s.txt:1: unknown word 'Up' (up, down, left, right, space, fire, esc, enter, "
         "start, f5, f8)"},
    };
    // An unknown word fails the whole parse with file:line, the word in quotes and the accepted
    // words. Words are case sensitive. UP 3 complains about 3 because UP is read leniently as a
    // tick field, which leaves 3 as the word.
    for (const auto& c : bad) {
        const auto result = app::parsePlayScript(c.text, "s.txt");
        ASSERT_TRUE(std::holds_alternative<std::string>(result)) << c.text;
        EXPECT_EQ(std::get<std::string>(result), c.error);
    }

    // Empty items are skipped, a trailing non-digit such as in 8x is ignored, negative values are
    // kept, and an empty string gives no ticks.
    EXPECT_EQ(app::parseCaptureList("100,50"), (std::vector<int>{100, 50}));
    EXPECT_EQ(app::parseCaptureList(",,7, 8x,-3,"), (std::vector<int>{7, 8, -3}));
    EXPECT_EQ(app::parseCaptureList(""), std::vector<int>{});
}

struct Played {
    int code = -1;
    std::string log;
};

// The data is loaded once, on the first call, and every play in this file reuses it.
const app::GameData& shippedData() {
    static const app::GameData data = *app::loadGameData(testing_support::sourceDir() / "data");
    return data;
}

// Runs the scripted player on the shipped data with stderr captured and returns the exit code and
// everything logged. By default there is no check, no step file and a count of -1.
Played play(const fs::path& script, const std::string& captures, const fs::path& out,
            bool check = false, const fs::path& steps = {}, int count = -1) {
    testing::internal::CaptureStderr();
    Played p;
    p.code = app::runPlayScript(shippedData(), testing_support::sourceDir() / "data", script,
                                captures, out, check, steps, count);
    p.log = testing::internal::GetCapturedStderr();
    return p;
}

// Splits a text file into its lines, without the newline characters.
std::vector<std::string> lines(const fs::path& path) {
    std::vector<std::string> out;
    std::istringstream in(testing_support::readTextFile(path));
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(PlayScript, TitleBubblesQuickSaveAndLoadAndTheMenu) {
    TempDir tmp;
    testing_support::writeText(tmp / "play.txt", R"(60-62 fire      # leave the title
130-132 fire    # the four speech bubbles of the workshop
150-152 fire
170-172 fire
190-192 fire
230 f5          # quick save
240-280 left
285-295 up
300 f8          # quick load: the confirm dialog, then LOAD
302 right
304 enter
340 esc         # the pause menu
346-348 down    # one step down, however long it is held
350 down
352 down
354 enter       # settings
356 down
358 left        # sound volume one down
360 esc
362 esc
)");
    const fs::path out = tmp / "out";
    // The captures are given out of order, and the files below are named by tick. check set to
    // true adds the quick save check line to the log and writes quicksave_check.json.
    const Played p = play(tmp / "play.txt", "600,150,355", out, true);
    EXPECT_EQ(p.code, 0) << p.log;
    const fs::path quick = out / "user" / "quicksave.json";
    // The save and the load both report 55 steps, so the quick load returns to the step count of
    // the quick save. 601 ticks means ticks 0 to 600, which runs up to the last capture.
    EXPECT_EQ(p.log, "[info] saved: 55 steps -> " + quick.generic_string() + "\n" +
                         "[info] loaded: 55 steps from " + quick.generic_string() + "\n" +
                         "[info] played 601 ticks\n"
                         "[info] quick save check: 330 steps, state equal, frame equal, "
                         "screen equal\n");

    // The title's jingle and tune, then the game's tune; the load asks for no other.
    EXPECT_EQ(lines(out / "music.txt"),
              (std::vector<std::string>{"0 tune 2", "0 tick", "0 tune 6", "77 tune 7"}));
    // The energy bar fills as play starts, and the one jump.
    const std::vector<std::string> sounds = lines(out / "sounds.txt");
    // The log holds twenty lines: energy_02 to energy_20 from tick 87 to tick 211, then the jump
    // at tick 295, where the up range 285-295 ends.
    ASSERT_EQ(sounds.size(), 20u);
    EXPECT_EQ(sounds.front(), "87 energy_02.wav");
    EXPECT_EQ(sounds[18], "211 energy_20.wav");
    EXPECT_EQ(sounds.back(), "295 jump");

    // The sound volume went down in the menu and was stored at once.
    const auto settings =
        nlohmann::json::parse(testing_support::readTextFile(out / "user" / "settings.json"));
    // The script's menu path ends on the sound volume row, so sound_volume is the value that must
    // read 9.
    EXPECT_EQ(settings["sound_volume"], 9);
    EXPECT_TRUE(fs::exists(out / "quicksave_check.json"));

    // Each capture tick gives an indexed frame of 320 x 200 and an RGBA screen of 348 x 240; only
    // their pixel counts are checked here.
    for (int tick : {150, 355, 600}) {
        char frame[32], screen[32];
        std::snprintf(frame, sizeof frame, "frame_%05d.png", tick);
        std::snprintf(screen, sizeof screen, "screen_%05d.png", tick);
        const auto indexed = gfx::loadIndexedPng(out / frame);
        const auto rgba = gfx::loadRgbaPng(out / screen);
        ASSERT_TRUE(indexed && rgba) << tick;
        EXPECT_EQ(indexed->width * indexed->height, 320 * 200);
        EXPECT_EQ(rgba->width * rgba->height, 348 * 240);
    }
    // At 355 the menu covers the game: the screen differs from the one with the menu closed.
    EXPECT_NE(gfx::loadRgbaPng(out / "screen_00355.png")->pixels,
              gfx::loadRgbaPng(out / "screen_00600.png")->pixels);
}

TEST(PlayScript, StartStepsAndACancelledKeyCapture) {
    TempDir tmp;
    // The start of the shipped play-through: the first 400 steps of it.
    const fs::path steps = testing_support::sourceDir() / "tools/content/world/playthrough.steps";
    testing_support::writeText(tmp / "menu.txt", R"(0 esc        # the pause menu
2 down
4 down
6 down
8 enter      # settings
10 up        # from the first row up past REWIND and the controller mapping to the keyboard's
11 up
12 up
14 enter     # keyboard mapping
16 enter     # capture a key for MOVE LEFT
18 esc       # Escape cancels the capture
20 esc
22 esc
24 esc       # the menu is closed
)");
    const fs::path out = tmp / "out";
    // The run starts from the first 400 steps of the file and then plays the menu script. The
    // captures at 17 and 19 fall just before and just after the Escape at 18 that cancels the key
    // capture.
    const Played p = play(tmp / "menu.txt", "17,19,30", out, false, steps, 400);
    EXPECT_EQ(p.code, 0) << p.log;
    EXPECT_EQ(p.log, "[info] started from 400 steps of " + steps.generic_string() +
                         "\n[info] played 31 ticks\n");
    EXPECT_FALSE(fs::exists(out / "user" / "settings.json"));  // nothing was changed
    EXPECT_NE(gfx::loadRgbaPng(out / "screen_00017.png")->pixels,
              gfx::loadRgbaPng(out / "screen_00019.png")->pixels);
    // With no capture points only tick 0 runs; a count beyond the file uses all of it.
    const app::StepLog walk(300, sim::kInputRight);
    ASSERT_TRUE(app::writeStepFile(tmp / "walk.steps", walk, "walk"));
    // A count of 1000, beyond the 300 steps in the file, starts the run from all 300 of them.
    const Played whole = play(tmp / "menu.txt", "", tmp / "out2", false, tmp / "walk.steps", 1000);
    EXPECT_EQ(whole.code, 0);
    EXPECT_NE(whole.log.find("started from 300 steps"), std::string::npos) << whole.log;
    EXPECT_NE(whole.log.find("played 1 ticks"), std::string::npos) << whole.log;
}

TEST(PlayScript, WhatCannotBeReadStopsTheRun) {
    TempDir tmp;
    testing_support::writeText(tmp / "bad.txt", "0 up\n1 jmp\n");
    testing_support::writeText(tmp / "good.txt", "0 up\n");
    testing_support::writeText(tmp / "bad.steps", "not a step file\n");
    const std::string bad = (tmp / "bad.txt").generic_string();
    // There are three ways to fail before playing: a missing script, a script with an unknown word
    // and a step file that does not parse. Each must exit with 1 and log its error at the start of
    // stderr.
    const struct {
        fs::path script;
        fs::path steps;
        std::string log;
    } cases[] = {
        {tmp / "missing.txt", {}, "[error] cannot read " + (tmp / "missing.txt").generic_string()},
        {tmp / "bad.txt", {}, "[error] " + bad + ":2: unknown word 'jmp'"},
        {tmp / "good.txt", tmp / "bad.steps", "[error] cannot read the step file"},
    };
    for (const auto& c : cases) {
        const Played p = play(c.script, "5", tmp / "out", false, c.steps);
        EXPECT_EQ(p.code, 1) << c.log;
        EXPECT_EQ(p.log.rfind(c.log, 0), 0u) << p.log;
    }
    // No failing run got far enough to write sounds.txt into the shared out folder.
    EXPECT_FALSE(fs::exists(tmp / "out" / "sounds.txt"));
}

// Lenient tick fields play as their plain forms: "5x" is tick 5, and the reversed range 20-10
// holds nothing while its quick save still acts at tick 20.
TEST(PlayScript, LenientTicksPlayAsTheirPlainForms) {
    TempDir tmp;
    const app::StepLog walk(300, sim::kInputRight);
    ASSERT_TRUE(app::writeStepFile(tmp / "walk.steps", walk, "walk"));
    testing_support::writeText(tmp / "lenient.txt", "5x f5\n20-10 right f5\n");
    testing_support::writeText(tmp / "plain.txt", "5 f5\n20 f5\n");
    const fs::path a = tmp / "a";
    const fs::path b = tmp / "b";
    const Played lenient = play(tmp / "lenient.txt", "25", a, false, tmp / "walk.steps");
    const Played plain = play(tmp / "plain.txt", "25", b, false, tmp / "walk.steps");
    EXPECT_EQ(lenient.code, 0) << lenient.log;
    EXPECT_EQ(plain.code, 0) << plain.log;
    // The lenient run's output folder path is replaced by the plain run's path in its log, so the
    // two logs can be compared as text.
    std::string log = lenient.log;
    for (std::size_t at; (at = log.find(a.generic_string())) != std::string::npos;) {
        log.replace(at, a.generic_string().size(), b.generic_string());
    }
    EXPECT_EQ(log, plain.log);
    // Saved before the steps of ticks 5 and 20.
    EXPECT_NE(log.find("[info] saved: 305 steps -> "), std::string::npos) << log;
    // The step file's 300 steps plus 5 played ticks give 305, and plus 20 played ticks give 320.
    EXPECT_NE(log.find("[info] saved: 320 steps -> "), std::string::npos) << log;
    EXPECT_EQ(testing_support::readBytes(a / "frame_00025.png"),
              testing_support::readBytes(b / "frame_00025.png"));
}

// A capture that was asked for and could not be written fails the run, which still plays on.
TEST(PlayScript, ACaptureThatCannotBeWrittenFailsTheRun) {
    // Each pass blocks one of the two tick-3 pictures with a folder of that name. Tick 6's
    // pictures and sounds.txt must still be written, and the run must still reach 7 ticks.
    for (const char* blocked : {"frame_00003.png", "screen_00003.png"}) {
        TempDir tmp;
        testing_support::writeText(tmp / "play.txt", "0-9 right\n");
        const fs::path out = tmp / "out";
        fs::create_directories(out / blocked);  // a folder where the picture should go
        const Played p = play(tmp / "play.txt", "3,6", out);
        EXPECT_EQ(p.code, 1) << blocked << ": " << p.log;
        EXPECT_NE(p.log.find("cannot write"), std::string::npos) << p.log;
        EXPECT_NE(p.log.find("[info] played 7 ticks"), std::string::npos) << p.log;
        EXPECT_TRUE(fs::exists(out / "frame_00006.png")) << blocked;
        EXPECT_TRUE(fs::exists(out / "screen_00006.png")) << blocked;
        EXPECT_TRUE(fs::exists(out / "sounds.txt")) << blocked;
    }
}

// Only the hotkeys that take the game's picture have it rendered: a script of a million lines of
// held inputs must not draw a million pictures.
TEST(PlayScript, TheGamesPictureIsRenderedOnlyForTheHotkeysThatTakeIt) {
    // Each case presses one record's keys on a fresh fixture game and counts the calls of the
    // render callback given to pressScriptKeys. esc, f5 and f8 together still render only once.
    const FixtureGameData fixture;
    const std::optional<ui::MenuArt> art = ui::loadMenuArt(testing_support::sourceDir() / "data");
    ASSERT_TRUE(art);
    const struct {
        const char* what;
        PlayScriptRecord record;
        int renders;
    } cases[] = {
        {"held inputs", {.held = 31}, 0},
        {"menu keys", {.enter = true, .start = true}, 0},
        {"esc", {.esc = true}, 1},
        {"f5", {.f5 = true}, 1},
        {"f8", {.f8 = true}, 1},
        {"all three hotkeys", {.esc = true, .f5 = true, .f8 = true}, 1},
    };
    for (const auto& c : cases) {
        TempDir tmp;
        const auto game = fixture.makeGame();
        // Each case gets its own user folder under a fresh temporary folder.
        app::PauseFlow flow(*game, *art, tmp / "user");
        int renders = 0;
        testing::internal::CaptureStderr();
        app::pressScriptKeys(c.record, flow, [&] {
            ++renders;
            return game->render();
        });
        // The captured output is thrown away; only the render count is checked.
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(renders, c.renders) << c.what;
    }
}

}  // namespace

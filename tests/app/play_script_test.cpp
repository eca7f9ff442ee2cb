// The scripted player: its script reader, and plays of the shipped game through the title, the
// speech bubbles, quick save and load and the pause menu, with their logs and pictures.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/play/game_data.h"
#include "app/tools/play_script.h"
#include "app/tools/step_file.h"
#include "gfx/core/png.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using app::PlayScriptRecord;
using testing_support::TempDir;

TEST(PlayScriptReader, LinesBecomeRecordsInFileOrder) {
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

    const struct {
        const char* text;
        const char* error;
    } bad[] = {
        {"1 up\n2 jmp\n",
         "s.txt:2: unknown word 'jmp' (up, down, left, right, space, fire, esc, "
         "enter, start, f5, f8)"},
        {"UP 3\n", "s.txt:1: 'UP' is not a tick or a range of ticks like 10-20"},
        {"\n\n-4 up\n", "s.txt:3: '-4' is not a tick or a range of ticks like 10-20"},
        {"4- up\n", "s.txt:1: '4-' is not a tick or a range of ticks like 10-20"},
        {"3-4-5\n", "s.txt:1: '3-4-5' is not a tick or a range of ticks like 10-20"},
        {"2147483648 up\n", "s.txt:1: '2147483648' is not a tick or a range of ticks like 10-20"},
        {"20-10 up\n", "s.txt:1: the range 20-10 ends before it starts"},
        {"7 Up\n",
         "s.txt:1: unknown word 'Up' (up, down, left, right, space, fire, esc, enter, "
         "start, f5, f8)"},
    };
    for (const auto& c : bad) {
        const auto result = app::parsePlayScript(c.text, "s.txt");
        ASSERT_TRUE(std::holds_alternative<std::string>(result)) << c.text;
        EXPECT_EQ(std::get<std::string>(result), c.error);
    }

    EXPECT_EQ(app::parseCaptureList("100,50"), (std::vector<int>{100, 50}));
    EXPECT_EQ(app::parseCaptureList(",,7, 8x,-3,"), (std::vector<int>{7, 8, -3}));
    EXPECT_EQ(app::parseCaptureList(""), std::vector<int>{});
}

struct Played {
    int code = -1;
    std::string log;
};

const app::GameData& shippedData() {
    static const app::GameData data = *app::loadGameData(testing_support::sourceDir() / "data");
    return data;
}

Played play(const fs::path& script, const std::string& captures, const fs::path& out,
            bool check = false, const fs::path& steps = {}, int count = -1) {
    testing::internal::CaptureStderr();
    Played p;
    p.code = app::runPlayScript(shippedData(), testing_support::sourceDir() / "data", script,
                                captures, out, check, steps, count);
    p.log = testing::internal::GetCapturedStderr();
    return p;
}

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
    const Played p = play(tmp / "play.txt", "600,150,355", out, true);
    EXPECT_EQ(p.code, 0) << p.log;
    const fs::path quick = out / "user" / "quicksave.json";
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
    ASSERT_EQ(sounds.size(), 20u);
    EXPECT_EQ(sounds.front(), "87 energy_02.wav");
    EXPECT_EQ(sounds[18], "211 energy_20.wav");
    EXPECT_EQ(sounds.back(), "295 jump");

    // The sound volume went down in the menu and was stored at once.
    const auto settings =
        nlohmann::json::parse(testing_support::readTextFile(out / "user" / "settings.json"));
    EXPECT_EQ(settings["sound_volume"], 9);
    EXPECT_TRUE(fs::exists(out / "quicksave_check.json"));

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
10 up        # from the first row up to the controller mapping, then the keyboard's
12 up
14 enter     # keyboard mapping
16 enter     # capture a key for MOVE LEFT
18 esc       # Escape cancels the capture
20 esc
22 esc
24 esc       # the menu is closed
)");
    const fs::path out = tmp / "out";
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
    EXPECT_FALSE(fs::exists(tmp / "out" / "sounds.txt"));
}

}  // namespace

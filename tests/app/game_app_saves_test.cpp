// The GameApp's saves and loads: the quick save, loads with their three outcomes, the replay's
// refusals, thumbnails beside the saves and the quick-save round trip of the scripted player.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/play/game_app.h"
#include "app/tools/quick_save_check.h"
#include "app/play/save_slots.h"
#include "fixture_game_data.h"
#include "gfx/core/palette.h"
#include "gfx/core/png.h"
#include "gfx/core/tile_set.h"
#include "support/test_support.h"

namespace {

using app::GameApp;
using testing_support::TempDir;

// The shipped pictures with a fixture world; `adjust` may change the world before the game is
// built.
struct Fixture : FixtureGameData {
    // Each Fixture has its own TempDir. Slot 0 is the quick save, which the first test shows lands
    // at tmp/quicksave.json.
    explicit Fixture(const char* worldFile = "sim/two_rooms_doors.json",
                     const std::function<void(world::World&)>& adjust = {})
        : FixtureGameData(worldFile, adjust) {
        game = makeGame();
        game->setQuickSavePath(app::savePath(tmp.path(), 0));
    }

    // A walk to the right with jumps, from a new game.
    void play(int steps) {
        game->newGame();
        for (int i = 0; i < steps; ++i) {
            // Each 40-step cycle is 25 steps of input 8, then 5 of input 9, then 10 of input 0.
            // For example, step 26 gives 26 % 40 = 26, which is input 9.
            const std::uint8_t input = i % 40 < 25 ? 8 : (i % 40 < 30 ? 9 : 0);
            game->step(input, false);
        }
        // This catches a fixture change that lets the scripted walk end the game.
        ASSERT_EQ(game->state(), app::kPlaying);
    }

    std::vector<std::string> messages() const { return game->messageLines(); }

    TempDir tmp;
    std::unique_ptr<GameApp> game;
};

// The 24 x 12 size matches the size listSlots is asked for in the tests.
gfx::RgbaPicture thumbnail(std::uint32_t colour) {
    gfx::RgbaPicture p;
    p.width = 24;
    p.height = 12;
    p.pixels.assign(24 * 12, colour);
    return p;
}

TEST(GameAppSaves, QuickSaveAndLoadGiveBackTheGame) {
    Fixture f;
    f.play(300);
    // The state and the key log are taken before saving, so that the load can be checked against
    // them exactly.
    const sim::GameState saved = f.game->simulation().state();
    const std::vector<std::uint8_t> log = f.game->stepLog();

    testing::internal::CaptureStderr();
    f.game->quickSave(thumbnail(0xFF204060));
    const std::string saveLog = testing::internal::GetCapturedStderr();
    EXPECT_EQ(f.messages(), std::vector<std::string>{"GAME SAVED"});
    const auto path = f.tmp / "quicksave.json";
    // The 300 steps in the log line are the steps played since newGame.
    EXPECT_EQ(saveLog, "[info] saved: 300 steps -> " + path.generic_string() + "\n");
    EXPECT_TRUE(std::filesystem::exists(f.tmp / "quicksave.png"));
    EXPECT_TRUE(app::listSlots(f.tmp.path(), 24, 12)[0].thumbnail);

    // Play on somewhere else, then load.
    for (int i = 0; i < 200; ++i) f.game->step(4, false);
    ASSERT_NE(f.game->simulation().state(), saved);
    testing::internal::CaptureStderr();
    const app::LoadOutcome outcome = f.game->loadSave(path);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[info] loaded: 300 steps from " + path.generic_string() + "\n");
    EXPECT_TRUE(outcome.loaded);
    EXPECT_EQ(outcome.message, "");
    EXPECT_EQ(f.messages(), std::vector<std::string>{"GAME LOADED"});
    EXPECT_EQ(f.game->state(), app::kPlaying);
    EXPECT_EQ(f.game->simulation().state(), saved);
    // The load replays the recorded keys, so the key log comes back unchanged as well as the
    // state.
    EXPECT_EQ(f.game->stepLog(), log);

    // The keys held while loading do nothing until everything has been let go once.
    EXPECT_TRUE(f.game->loadLatched());
    f.game->step(8, false);
    EXPECT_EQ(f.game->stepLog().back(), 0);
    f.game->step(0, false);
    EXPECT_FALSE(f.game->loadLatched());
    f.game->step(8, false);
    EXPECT_EQ(f.game->stepLog().back(), 8);
}

TEST(GameAppSaves, ASecondGameLoadsTheSaveIntoTheSameFrameAndPicture) {
    Fixture f;
    f.play(250);
    const auto path = f.tmp / "saves/slot_2.json";
    testing::internal::CaptureStderr();
    // The save goes under saves/ with no picture, and no thumbnail is needed for the second game
    // to load it.
    ASSERT_TRUE(f.game->writeSave(path, {}));
    // The second game is built from the same loaded parts as the first.
    const auto second = f.makeGame();
    EXPECT_TRUE(second->loadSave(path).loaded);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(second->simulation().state(), f.game->simulation().state());
    EXPECT_EQ(second->frame().pixels, f.game->frame().pixels);
    EXPECT_EQ(second->shownPalette(), f.game->shownPalette());
    // Clearing the message lines leaves both renders without the overlay text, so the pixels can
    // match.
    second->setMessageLines({});  // "GAME LOADED" is drawn over the game
    EXPECT_EQ(second->render().pixels, f.game->render().pixels);
}

TEST(GameAppSaves, SavingIsRefusedOffPlayOrWithoutAPath) {
    Fixture f;
    const auto path = f.tmp / "saves/slot_1.json";
    // On the title screen.
    testing::internal::CaptureStderr();
    // On the title screen, writeSave refuses without logging. quickSave refuses too, but shows the
    // message.
    EXPECT_FALSE(f.game->writeSave(path, thumbnail(1)));
    f.game->quickSave(thumbnail(1));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(f.messages(), std::vector<std::string>{"CANNOT SAVE NOW"});
    // In play, but with no path.
    f.play(10);
    f.game->setMessageLines({});
    // With the quick-save path emptied, saving is refused even though the game is in play.
    f.game->setQuickSavePath({});
    EXPECT_FALSE(f.game->writeSave({}, thumbnail(1)));
    f.game->quickSave(thumbnail(1));
    EXPECT_EQ(f.messages(), std::vector<std::string>{"CANNOT SAVE NOW"});
    EXPECT_FALSE(std::filesystem::exists(path));

    // While a speech bubble is open.
    Fixture bubble("app/bubble_teleport.json");
    bubble.game->newGame();
    bubble.game->step(0, false);
    ASSERT_EQ(bubble.game->state(), app::kBubbleOpen);
    bubble.game->quickSave(thumbnail(1));
    EXPECT_EQ(bubble.messages(),
              (std::vector<std::string>{"CANNOT SAVE NOW", "CLOSE THE MESSAGE FIRST"}));
    EXPECT_FALSE(std::filesystem::exists(bubble.tmp / "quicksave.json"));
}

TEST(GameAppSaves, AFailedWriteSaysSoAndKeepsTheOldSave) {
    Fixture f;
    f.play(40);
    testing::internal::CaptureStderr();
    f.game->quickSave(thumbnail(2));
    const std::string before = testing_support::readTextFile(f.tmp / "quicksave.json");
    f.game->step(8, false);
    // A non-empty folder at quicksave.json.<pid>.tmp makes this save's write fail. The earlier
    // quicksave.json must then come through unchanged.
    std::filesystem::create_directories(
        f.tmp / ("quicksave.json." + std::to_string(getpid()) + ".tmp") / "x");
    f.game->quickSave(thumbnail(3));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(f.messages(), std::vector<std::string>{"SAVE FAILED"});
    EXPECT_NE(log.find("[error] cannot write"), std::string::npos) << log;
    EXPECT_EQ(testing_support::readTextFile(f.tmp / "quicksave.json"), before);
}

TEST(GameAppSaves, LoadFailuresLeaveTheGameAsItWas) {
    Fixture f;
    f.play(60);
    const sim::GameState state = f.game->simulation().state();
    const std::vector<std::uint8_t> log = f.game->stepLog();
    // The file is JSON with the right format field but cut off before its end, so it cannot be
    // parsed.
    testing_support::writeText(f.tmp / "broken.json", "{\"format\":\"wobbert-quicksave\"");
    struct Case {
        std::filesystem::path path;
        const char* message;
    };
    // A missing file and an empty path both count as missing. A file that cannot be parsed and a
    // folder both count as unreadable.
    const Case cases[] = {{f.tmp / "none.json", "THE SAVE IS MISSING"},
                          {{}, "THE SAVE IS MISSING"},
                          {f.tmp / "broken.json", "THE FILE CANNOT BE READ"},
                          {f.tmp.path(), "THE FILE CANNOT BE READ"}};
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        const app::LoadOutcome outcome = f.game->loadSave(c.path);
        testing::internal::GetCapturedStderr();
        EXPECT_FALSE(outcome.loaded) << c.path;
        EXPECT_EQ(outcome.message, c.message) << c.path;
        EXPECT_EQ(f.game->state(), app::kPlaying);
        EXPECT_EQ(f.game->simulation().state(), state);
        EXPECT_EQ(f.game->stepLog(), log);
        // A failed load does not set the latch, so the input keeps working at once.
        EXPECT_FALSE(f.game->loadLatched());
    }
}

// A build whose simulation differs replays the keys to another place; the check values show it.
TEST(GameAppSaves, ASaveFromAnotherBuildLoadsWithAWarning) {
    Fixture f;
    f.play(120);
    const auto path = f.tmp / "quicksave.json";
    testing::internal::CaptureStderr();
    ASSERT_TRUE(f.game->writeSave(path, {}));
    auto document = nlohmann::json::parse(testing_support::readTextFile(path));
    // Moving the stored check x by one makes the replay end somewhere other than the record says.
    // The save still loads, with an error log line and two more message lines.
    document["check"]["x"] = document["check"]["x"].get<int>() + 1;
    testing_support::writeText(path, document.dump());
    testing::internal::GetCapturedStderr();

    testing::internal::CaptureStderr();
    const app::LoadOutcome outcome = f.game->loadSave(path);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[error] load: the replay ends elsewhere than saved (a save from another "
              "version?)\n");
    EXPECT_TRUE(outcome.loaded);
    EXPECT_EQ(f.messages(),
              (std::vector<std::string>{"GAME LOADED", "BUT IT DIFFERS FROM", "THE SAVED GAME"}));
    EXPECT_EQ(f.game->state(), app::kPlaying);

    // Without check values every value differs from a real position.
    testing_support::writeText(path, R"({"format":"wobbert-quicksave","version":1,"steps":5})");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(f.game->loadSave(path).loaded);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(f.messages().size(), 3u);
}

// With no energy the player dies on landing, and with one life the game is over.
TEST(GameAppSaves, AReplayThatReachesTheGameOverDoesNotLoad) {
    // With no energy and one life, the first landing ends the game.
    Fixture f("sim/two_rooms_doors.json", [](world::World& w) {
        w.rules.energyFull = 0;
        w.rules.newGame.lives = 1;
    });
    app::SaveRecord save;
    // The record holds 3000 steps of input 0, far more than the game lasts before it is over.
    save.keys.assign(3000, 0);
    const auto path = f.tmp / "quicksave.json";
    ASSERT_TRUE(app::writeSaveFile(path, save));
    // play(0) only starts a new game, so the load begins from the playing state.
    f.play(0);
    testing::internal::CaptureStderr();
    const app::LoadOutcome outcome = f.game->loadSave(path);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(outcome.loaded);
    EXPECT_EQ(outcome.message, "IT DOES NOT REPLAY");
    EXPECT_NE(log.find("[error] quick load: the replay stopped after "), std::string::npos) << log;
    EXPECT_NE(log.find(" of 3000 steps\n"), std::string::npos) << log;
    // This failure ends on the title screen, unlike the load failures above, which keep the game
    // in play.
    EXPECT_EQ(f.game->state(), app::kScreen);
    EXPECT_TRUE(f.game->titleShown());

    // The same keys up to just before the end replay.
    const std::size_t stoppedAt = std::stoul(log.substr(log.find("after ") + 6));
    save.keys.resize(stoppedAt);
    ASSERT_TRUE(app::writeSaveFile(path, save));
    testing::internal::CaptureStderr();
    EXPECT_TRUE(f.game->loadSave(path).loaded);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(f.game->simulation().state().end_state, 0);
}

// A long load tells how far it has come, so that the window can show it; the replay itself is the
// same with or without anyone listening.
TEST(GameAppSaves, AReplayReportsItsProgress) {
    Fixture f;
    f.play(300);
    app::SaveRecord save;
    save.keys = f.game->stepLog();
    // The record is padded with input 0 to 10000 steps, so that several progress reports are made.
    save.keys.resize(10000, 0);
    std::vector<std::pair<std::size_t, std::size_t>> calls;
    std::size_t stopAt = 0;  // none
    f.game->setReplayProgress([&](std::size_t done, std::size_t total) {
        calls.emplace_back(done, total);
        return done != stopAt;
    });
    ASSERT_TRUE(f.game->replaySave(save));
    const std::vector<std::pair<std::size_t, std::size_t>> expected = {
        {0, 10000}, {4096, 10000}, {8192, 10000}, {10000, 10000}};
    EXPECT_EQ(calls, expected);
    const sim::GameState heard = f.game->simulation().state();
    f.game->setReplayProgress({});
    ASSERT_TRUE(f.game->replaySave(save));
    // Replaying without a listener reaches the same state, so reporting does not change the
    // replay.
    EXPECT_EQ(f.game->simulation().state(), heard);

    // Told to stop (the window is being closed), the replay ends there and fails.
    calls.clear();
    stopAt = 8192;
    f.game->setReplayProgress([&](std::size_t done, std::size_t total) {
        calls.emplace_back(done, total);
        return done != stopAt;
    });
    testing::internal::CaptureStderr();
    EXPECT_FALSE(f.game->replaySave(save));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[info] load: stopped after 8192 of 10000 steps\n");
    // The last report is the one that was told to stop; the report for 10000 is never made.
    EXPECT_EQ(calls.back(), (std::pair<std::size_t, std::size_t>{8192, 10000}));
}

TEST(GameAppSaves, CheatsRecordedWithTheKeysAreReplayed) {
    Fixture f;
    // The cheats are on only for the first 150 steps and off for the last 50.
    f.game->setCheatBits(app::kCheatInfiniteEnergy | app::kCheatInfiniteLives);
    f.play(150);
    f.game->setCheatBits(0);
    for (int i = 0; i < 50; ++i) f.game->step(9, false);
    const auto path = f.tmp / "quicksave.json";
    testing::internal::CaptureStderr();
    ASSERT_TRUE(f.game->writeSave(path, {}));
    const auto second = f.makeGame();
    EXPECT_TRUE(second->loadSave(path).loaded);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(second->messageLines(), std::vector<std::string>{"GAME LOADED"});
    EXPECT_EQ(second->simulation().state(), f.game->simulation().state());
    // The first logged step carries the cheat bits (96 here) alongside input 8, so the replay
    // repeats the cheats exactly where they were used.
    EXPECT_EQ(second->stepLog()[0], 8 | 96);
    EXPECT_EQ(second->stepLog().back(), 9);
    // Replaying the recorded cheats does not leave them switched on in the loaded game.
    EXPECT_EQ(second->cheatBits(), 0);
}

TEST(GameAppSaves, ASaveWithoutAPictureTakesTheOldPictureAway) {
    Fixture f;
    f.play(30);
    const auto path = f.tmp / "saves/slot_4.json";
    testing::internal::CaptureStderr();
    ASSERT_TRUE(f.game->writeSave(path, thumbnail(0xFF0000FF)));
    EXPECT_TRUE(app::listSlots(f.tmp.path(), 24, 12)[4].thumbnail);
    // Saving the same slot again with no picture removes slot_4.png, so no stale thumbnail is left
    // beside the new save.
    ASSERT_TRUE(f.game->writeSave(path, {}));
    testing::internal::GetCapturedStderr();
    const ui::SlotInfo slot = app::listSlots(f.tmp.path(), 24, 12)[4];
    EXPECT_TRUE(slot.valid);
    EXPECT_FALSE(slot.thumbnail);
    EXPECT_FALSE(std::filesystem::exists(f.tmp / "saves/slot_4.png"));
    // The slot time is taken from the clock when writing, not left at zero.
    EXPECT_GT(slot.time, 1600000000);
}

TEST(QuickSaveCheck, TheFinishedGameAndItsReplayAgree) {
    Fixture f;
    f.play(400);
    testing::internal::CaptureStderr();
    // checkQuickSave saves into tmp/play and replays the save into another game built from the
    // same parts. It then reports whether state, frame and screen are equal.
    EXPECT_TRUE(
        app::checkQuickSave(*f.game, f.tmp / "play", f.data, f.blocks, *f.graphics, &*f.strip));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[info] quick save check: 400 steps, state equal, frame equal, screen equal\n");
    const std::optional<app::SaveRecord> written =
        app::readSaveFile(f.tmp / "play/quicksave_check.json");
    ASSERT_TRUE(written);
    // The check's save file has savedAt 0 and default check values.
    EXPECT_EQ(written->savedAt, 0);
    EXPECT_EQ(written->check, app::SaveChecks{});
}

}  // namespace

/*
 * Checks how a Simulation built from the shared Fixture sets itself up and lays out its tables.
 * newGame must overwrite whatever an earlier game left with values taken from the world and the
 * script blocks. startPlay must give the same state except for the input pair. The build step must
 * flatten room tiles, actor types and lift stops into byte tables, which are read through helpers
 * that return a fixed value outside the table. A world bigger than a game state can hold must
 * leave a stop reason that makes every later tick fail.
 */
#include <gtest/gtest.h>

#include "sim/actors.h"
#include "sim/lifts.h"
#include "sim_fixture.h"

namespace {

using sim::ActorRecord;
using sim::LiftRecord;
using sim::ObjectRecord;
using sim_test::Fixture;

TEST(NewGame, StartsFromTheWorldAndTheScriptBlocks) {
    const Fixture f;
    // simulation() returns the Simulation by value, so each test changes its own copy of the
    // state.
    sim::Simulation simulation = f.simulation();
    simulation.state().score = 9;  // anything of an earlier game goes
    simulation.newGame();
    const sim::GameState& s = simulation.state();

    EXPECT_EQ(s.room, 0);
    EXPECT_EQ(s.x, 106);
    EXPECT_EQ(s.y, 144);
    EXPECT_EQ(s.lives, 3);
    EXPECT_EQ(s.energy, 46);
    EXPECT_EQ(s.score, 0);
    EXPECT_EQ(s.pframe, 26);
    EXPECT_EQ(s.tune, 7);
    EXPECT_EQ(s.carried.frame, 255);
    EXPECT_EQ(s.input, (std::array<std::uint8_t, 2>{0, 255}));
    EXPECT_EQ(s.rng, (std::array<std::uint8_t, 3>{0x44, 0x61, 0x53}));
    EXPECT_EQ(s.checkpoint, (sim::Checkpoint{106, 144, 0, 0}));
    EXPECT_EQ(s.room_entry_pending, 1);
    EXPECT_EQ(s.shared_ip, 12);

    // Objects: no room becomes 255; x in 8-pixel units; the low 8 bits of y.
    ASSERT_EQ(s.objects.size(), 3u);
    EXPECT_EQ(s.objects[0], (ObjectRecord{0, 12, 160, 3, 0, 5}));
    // Worked example: 300 & 0xFF is 44, the byte the record keeps for y.
    EXPECT_EQ(s.objects[1], (ObjectRecord{255, 2, 300 & 0xFF, 9, 0, 78}));
    ASSERT_EQ(s.entities.size(), 1u);
    EXPECT_EQ(s.entities[0], (sim::EntityState{3, -1, 4, 7, -1, 9}));
    ASSERT_EQ(s.actors.size(), 1u);
    EXPECT_EQ(s.actors[0], (ActorRecord{50, 60, 2, 3, 1, 3, 40, 90, 0, 1}));
    ASSERT_EQ(s.lifts.size(), 1u);
    EXPECT_EQ(s.lifts[0], (LiftRecord{120, 100, 0, 0, 1, 1, 4, 8, 48, -2}));
}

TEST(NewGame, StartingPlayDisarmsFireAndChangesNothingElse) {
    const Fixture f;
    sim::Simulation fresh = f.simulation();
    fresh.newGame();
    sim::Simulation played = f.simulation();
    played.state().input = {7, 7};  // anything of an earlier game goes
    played.startPlay();
    sim::GameState expected = fresh.state();
    // 239 is 255 with the 16 bit cleared; this is the only field where startPlay differs from
    // newGame.
    expected.input = {0, 239};
    // The whole state is compared, so any other field startPlay set differently would fail here.
    // The empty stop reason shows that starting did not halt the game.
    EXPECT_TRUE(played.state() == expected);
    EXPECT_EQ(played.stopReason(), "");
}

TEST(NewGame, WithoutTheSharedThreadLabelTheThreadDoesNotRun) {
    Fixture f;
    // With no code labels the shared thread has no entry point, so newGame stores -1 instead of
    // the 12 seen in the first test.
    f.blocks.codeLabels.clear();
    sim::Simulation simulation = f.simulation();
    simulation.newGame();
    EXPECT_EQ(simulation.state().shared_ip, -1);
}

TEST(Build, RoomTilesLieRoomAfterRoom) {
    const Fixture f;
    const sim::Simulation simulation = f.simulation();
    // Rooms are stored back to back, 200 tiles each in rows of 20. Cell (column c, row r) of room
    // n is therefore at n * 200 + r * 20 + c, which gives 400 + 180 + 19 = 599 for the next check.
    EXPECT_EQ(simulation.roomTiles().size(), 4u * 200u);
    EXPECT_EQ(simulation.roomTiles()[2 * 200 + 9 * 20 + 19], 6);  // room 2, bottom row
    EXPECT_EQ(simulation.roomTile(3, 8, 0), sim_test::kSolid);
    EXPECT_EQ(simulation.tileAttribute(1, 3), 1);
    // A tile number past the attribute table reads 0 rather than stopping the game.
    EXPECT_EQ(simulation.tileAttribute(4, 0), 0);  // beyond the tiles with attributes
}

TEST(Build, ActorTypesSitAtTheirOffsetsThenTheTail) {
    Fixture f;
    // Each type is written as its four box bytes, animDivisor, framesPerDir, then the left frames
    // and the right frames.
    world::ActorType a;
    a.offset = 0;
    a.box = {1, 2, 3, 4};
    a.animDivisor = 5;
    a.framesPerDir = 2;
    a.framesLeft = {10, 11};
    a.framesRight = {12, 256 + 13};  // one byte each
    world::ActorType b = a;
    b.offset = 12;  // the table is padded with zeros up to it
    b.framesPerDir = 1;
    b.framesLeft = {20};
    b.framesRight = {21};
    world::ActorType c = a;
    c.offset = 16;  // inside b: b's last bytes are cut
    c.framesPerDir = 0;
    c.framesLeft = {};
    c.framesRight = {};
    // a fills bytes 0 to 9 and zeros pad it to b's offset of 12. b's six bytes would run to 17 but
    // are cut at 16, where c begins. c's six bytes take 16 to 21, and the tail takes 22 and 23.
    f.world.actorTypes = {a, b, c};
    f.world.actorTypesTail = {0xAA, 0xBB};
    const sim::Simulation simulation = f.simulation();
    EXPECT_EQ(simulation.actorTypes(),
              (std::vector<std::uint8_t>{1,    2,   3, 4, 5, 2, 10, 11, 12, 13, 0, 0,  // a, padding
                                         1,    2,   3, 4,                              // b, cut
                                         1,    2,   3, 4, 5, 0,                        // c
                                         0xAA, 0xBB}));
    // actorTypeByte reads the flattened table by index, and any index outside 0 to 23 reads 0.
    EXPECT_EQ(sim::actorTypeByte(simulation, 23), 0xBB);
    EXPECT_EQ(sim::actorTypeByte(simulation, 24), 0);  // outside the table
    EXPECT_EQ(sim::actorTypeByte(simulation, -1), 0);
}

TEST(Build, LiftStopsAreYAndRoomWithSeparators) {
    const Fixture f;
    const sim::Simulation simulation = f.simulation();
    // The table opens and closes with a pair of 255 separators. Between them each stop is a y byte
    // followed by a room byte.
    EXPECT_EQ(simulation.liftStops(),
              (std::vector<std::uint8_t>{255, 255, 100, 1, 60, 1, 255, 255}));
    // A lift's stop s is read at bytes s + 2 and s + 3; outside the table reads 255.
    EXPECT_EQ(sim::liftStopY(simulation, 0), 100);
    EXPECT_EQ(sim::liftStopRoom(simulation, 2), 1);
    // Stop 6 would read bytes 8 and 9, which lie past this eight-byte table.
    EXPECT_EQ(sim::liftStopY(simulation, 6), 255);
}

TEST(Build, AWorldLargerThanAGameStateStopsEveryGame) {
    Fixture f;
    f.world.objects.resize(sim::kMaxObjects + 1);
    sim::Simulation simulation = f.simulation();
    simulation.newGame();
    EXPECT_EQ(simulation.stopReason(), "the world has 257 objects, a game state holds 256");
    // Once the build has set a stop reason, tick returns false.
    EXPECT_FALSE(simulation.tick(0));
}

}  // namespace

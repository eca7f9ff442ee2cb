/*
 * Tests runNative, which runs a built-in routine picked by number and returns its value. Each test
 * builds a ScriptWorld from JSON, starts a Simulation, runs natives directly and checks the
 * GameState. Routines that need a labelled block, enough entities or a third lift throw
 * sim::NotModelled when the world lacks them; stopOf turns that into its message so the tests can
 * check it.
 */
#include <gtest/gtest.h>

#include <string>

#include "script_fixture.h"
#include "sim/interpreter.h"
#include "sim/player.h"

namespace {

using script_test::fillerEntities;
using script_test::kinds;
using script_test::ScriptWorld;
using sim::GameState;
using sim::runNative;
using enum sim::DrawKind;

// The values are implicit from 0 in this order, so inserting or reordering entries shifts every
// later native number.
enum Native : std::uint8_t {
    kRedraw = 0,
    kTakeEnergy,
    kTakeEnergyEvenSteps,
    kThrowStart,
    kThrowFall,
    kOnTile38C,
    kRideRight,
    kRideLeft,
    kJumpLeft,
    kJumpRight,
    kStateMinus9,
    kHurt,
    kSpawnBall,
    kLift29Type2,
    kLift29Down,
    kLift29Up,
    kSetX243,
    kObjectsAtSpot,
    kSharedThreadNext,
    kNoLives,
    kFlash,
    kFlashToRoom61,
    kNoEnergy,
};

// Returns an empty string when the native finishes without throwing.
std::string stopOf(sim::Simulation& simulation, std::uint8_t native) {
    try {
        runNative(simulation, native);
    } catch (const sim::NotModelled& stop) {
        return stop.what();
    }
    return {};
}

const char* const kNoScripts = R"({"entities":[]})";

TEST(Natives, PlayerEffects) {
    const ScriptWorld w(kNoScripts);
    sim::Simulation simulation = w.start();
    GameState& s = simulation.state();
    s.y = 144;
    s.pcount = 7;
    // Riding right sets kBoardRight, resets pcount to 0 and lifts the player 8 pixels (144 to
    // 136); riding left lifts another 8.
    EXPECT_EQ(runNative(simulation, kRideRight), 0);
    EXPECT_EQ(s.pstate, sim::kBoardRight);
    EXPECT_EQ(s.pcount, 0);
    EXPECT_EQ(s.y, 136);
    runNative(simulation, kRideLeft);
    EXPECT_EQ(s.pstate, sim::kBoardLeft);
    EXPECT_EQ(s.y, 128);
    runNative(simulation, kJumpLeft);
    EXPECT_EQ(s.vy, -21);
    EXPECT_EQ(s.pstate, sim::kJumpLeft);
    s.vy = 0;
    runNative(simulation, kJumpRight);
    EXPECT_EQ(s.vy, -21);
    EXPECT_EQ(s.pstate, sim::kJumpRight);
    // The result is kept to 8 bits, so a difference of -1 comes back as 255; after kHurt (pcount
    // 20) it is 0.
    EXPECT_EQ(runNative(simulation, kStateMinus9), 255);  // 8 bits
    runNative(simulation, kHurt);
    EXPECT_EQ(s.pstate, sim::kHurt);
    EXPECT_EQ(s.pcount, 20);
    EXPECT_EQ(runNative(simulation, kStateMinus9), 0);
    runNative(simulation, kSetX243);
    EXPECT_EQ(s.x, 243);
    runNative(simulation, kNoLives);
    EXPECT_EQ(s.lives, 0);
    runNative(simulation, kFlash);
    sim::PaletteBytes white;
    // Flash sets every palette byte to 63.
    white.fill(63);
    EXPECT_EQ(s.palette_current, white);
    s.on_ground = 1;
    // kNoEnergy clears on_ground along with the energy.
    runNative(simulation, kNoEnergy);
    EXPECT_EQ(s.energy, 0);
    EXPECT_EQ(s.on_ground, 0);
}

TEST(Natives, EnergyIsTakenOneUnitAtATime) {
    const ScriptWorld w(kNoScripts);
    sim::Simulation simulation = w.start();
    GameState& s = simulation.state();
    s.energy = 2;
    s.flags[11] = 1;
    s.on_ground = 1;
    // Returns the energy left and clears on_ground. flags[11] is only cleared once energy reaches
    // 0, and energy never goes below 0.
    EXPECT_EQ(runNative(simulation, kTakeEnergy), 1);
    EXPECT_EQ(s.on_ground, 0);
    EXPECT_EQ(s.flags[11], 1);
    EXPECT_EQ(runNative(simulation, kTakeEnergy), 0);
    EXPECT_EQ(s.flags[11], 0);
    EXPECT_EQ(runNative(simulation, kTakeEnergy), 0);  // stays at 0

    s.energy = 5;
    s.frame_counter = 3;
    s.on_ground = 1;
    // On an odd frame_counter the energy is kept, but on_ground is still cleared.
    EXPECT_EQ(runNative(simulation, kTakeEnergyEvenSteps), 5);  // odd step: nothing
    EXPECT_EQ(s.on_ground, 0);
    s.frame_counter = 4;
    EXPECT_EQ(runNative(simulation, kTakeEnergyEvenSteps), 4);
}

TEST(Natives, TheThrownObjectRisesAndFallsBackToItsFloor) {
    const ScriptWorld w(kNoScripts);
    sim::Simulation simulation = w.start();
    GameState& s = simulation.state();
    runNative(simulation, kThrowStart);
    // The throw starts at (120, 147) with vy -18. Each fall returns 0 while in the air; the 38th
    // call ends it at y 150 with vy 16.
    EXPECT_EQ(s.throw_, (sim::Throw{120, 147, -18}));
    EXPECT_EQ(runNative(simulation, kThrowFall), 0);
    EXPECT_EQ(s.throw_, (sim::Throw{120, 142, -17}));  // -17 / 4 rounds down to -5
    int inAir = 1;
    while (runNative(simulation, kThrowFall) == 0 && inAir < 100) ++inAir;
    EXPECT_EQ(inAir, 38);
    EXPECT_EQ(s.throw_, (sim::Throw{120, 150, 16}));
    s.throw_.vy = 16;
    runNative(simulation, kThrowFall);
    // vy is capped at 16.
    EXPECT_EQ(s.throw_.vy, 16);  // the speed stops growing at 16
}

TEST(Natives, OnTheRideTileBothProbesMustStandOnIt) {
    ScriptWorld w(kNoScripts);
    // The player at (106, 144) probes x 110 and 141 at y 168: tile row 8, columns 6 and 8.
    for (int column : {6, 7, 8}) {
        // The player starts at (106, 144) and probes x+4 and x+35 at y+24, so columns are 16 wide
        // from x 0.
        w.world.rooms[0].tiles[8][static_cast<std::size_t>(column)] = script_test::kRideTile;
    }
    sim::Simulation simulation = w.start();
    GameState& s = simulation.state();
    // Returns 1 only with both probes on the ride tile and pstate not 9; pstate 8 still counts.
    EXPECT_EQ(runNative(simulation, kOnTile38C), 1);
    s.pstate = 9;
    EXPECT_EQ(runNative(simulation, kOnTile38C), 0);
    s.pstate = 8;
    EXPECT_EQ(runNative(simulation, kOnTile38C), 1);
    s.x = 110;  // the right probe reaches column 9, an ordinary floor tile
    // Probes at 114 and 145: 145 falls in column 9.
    EXPECT_EQ(runNative(simulation, kOnTile38C), 0);
}

TEST(Natives, SpawnBallTakesTheFirstFreeBall) {
    const ScriptWorld w(kNoScripts);
    sim::Simulation simulation = w.start();
    GameState& s = simulation.state();
    // A slot is free when its state is 0, whatever its anim. Slot 0 (state 2) is skipped and slot
    // 1 is taken, with anim reset to 0.
    s.pool2[0].state = 2;
    s.pool2[1].anim = 9;
    EXPECT_EQ(runNative(simulation, kSpawnBall), 1);
    const sim::ActorRecord& ball = s.pool2[1];
    EXPECT_EQ(ball.x, 128);
    EXPECT_EQ(ball.y, 64);
    EXPECT_EQ(ball.frame, 20);
    EXPECT_EQ(ball.state, 1);
    EXPECT_EQ(ball.anim, 0);
    EXPECT_EQ(ball.range_a, 20);
    // Slots 1 to 7 can be filled; with all eight in use the ninth spawn returns 0.
    for (int i = 2; i < 8; ++i) EXPECT_EQ(runNative(simulation, kSpawnBall), 1);
    EXPECT_EQ(runNative(simulation, kSpawnBall), 0);
}

TEST(Natives, ObjectsAtTheSpot) {
    const ScriptWorld w(R"({"entities":[],"objects":[
        {"id":5,"room":0,"x":24,"y":88,"name":null},
        {"id":6,"room":0,"x":32,"y":88,"name":null},
        {"id":42,"room":0,"x":64,"y":88,"name":null}]})");
    sim::Simulation simulation = w.start();
    GameState& s = simulation.state();
    s.room = 0;
    // Counts the current room's objects at y 88 whose x8 is in the spot. x8 4 and 8 count, 3 and 9
    // do not, and y 89 misses.
    EXPECT_EQ(runNative(simulation, kObjectsAtSpot), 2);
    s.objects[2].room = 1;
    EXPECT_EQ(runNative(simulation, kObjectsAtSpot), 1);  // x8 4
    s.objects[1].y = 89;
    EXPECT_EQ(runNative(simulation, kObjectsAtSpot), 0);  // x8 3 is left of the spot
    s.objects[1].y = 88;
    s.objects[1].x8 = 9;
    EXPECT_EQ(runNative(simulation, kObjectsAtSpot), 0);
}

TEST(Natives, TheRoom29Lift) {
    const std::string lift = R"({"room":29,"x":0,"y":100,"type":1,"raw10":[16,0,0]})";
    const ScriptWorld w(R"({"entities":[],"lifts":[)" + lift + "," + lift + "," + lift + "]}");
    sim::Simulation simulation = w.start();
    GameState& s = simulation.state();
    // The routines act only on lift record 2: its type becomes 2 (returning 2) and a redraw is
    // requested. Down sets stop 32 and dir 1, and up sets stop 30 and dir 0.
    EXPECT_EQ(runNative(simulation, kLift29Type2), 2);
    EXPECT_EQ(s.lifts[2].type, 2);
    EXPECT_EQ(s.lifts[1].type, 1);
    EXPECT_EQ(s.redraw_lift, 2);
    EXPECT_EQ(runNative(simulation, kLift29Down), 1);
    EXPECT_EQ(s.lifts[2].stop, 32);
    EXPECT_EQ(s.lifts[2].dir, 1);
    EXPECT_EQ(runNative(simulation, kLift29Up), 0);
    EXPECT_EQ(s.lifts[2].stop, 30);
    EXPECT_EQ(s.lifts[2].dir, 0);

    const ScriptWorld two(R"({"entities":[],"lifts":[)" + lift + "," + lift + "]}");
    sim::Simulation without = two.start();
    // With only two lift records every room-29 lift routine throws.
    for (std::uint8_t n : {kLift29Type2, kLift29Down, kLift29Up}) {
        EXPECT_EQ(stopOf(without, n), "no room-29 lift");
    }
}

TEST(Natives, SharedThreadNextRestartsTheSharedThread) {
    const std::string code = R"({"scripts":{"blocks":[{"kind":"code","label":"L_7704",
        "ops":[["end"]]}]},"entities":[)";
    const ScriptWorld w(code + fillerEntities(27) + "]}");
    sim::Simulation simulation = w.start();
    GameState& s = simulation.state();
    // The native points shared_ip at block L_7704 and clears entity 26's wait. It needs both that
    // label and at least 27 entities, or it throws.
    s.entities[26].wait = 5;
    runNative(simulation, kSharedThreadNext);
    EXPECT_EQ(s.shared_ip, w.at("L_7704"));
    EXPECT_EQ(s.entities[26].wait, 0);

    const ScriptWorld few(code + fillerEntities(26) + "]}");
    sim::Simulation short1 = few.start();
    EXPECT_EQ(stopOf(short1, kSharedThreadNext), "native shared_thread_next");
    const ScriptWorld unlabelled(R"({"entities":[)" + fillerEntities(27) + "]}");
    sim::Simulation short2 = unlabelled.start();
    EXPECT_EQ(stopOf(short2, kSharedThreadNext), "native shared_thread_next");
}

TEST(Natives, FlashToRoom61AlternatesBetweenRooms61And62) {
    const std::string code = R"({"scripts":{"blocks":[{"kind":"code","label":"L_7480",
        "ops":[["end"]]}]},"entities":[)";
    const ScriptWorld w(code + fillerEntities(86) + "]}");
    sim::Simulation simulation = w.start();
    GameState& s = simulation.state();
    s.room = 3;
    runNative(simulation, kFlashToRoom61);
    // Entities 85 and 81 are pointed at L_7480 while 84 keeps ip -1. The first palette byte
    // flashes to 63.
    EXPECT_EQ(s.entities[85].ip, w.at("L_7480"));
    EXPECT_EQ(s.entities[81].ip, w.at("L_7480"));
    EXPECT_EQ(s.entities[84].ip, -1);
    EXPECT_EQ(s.palette_current[0], 63);
    // From any room other than 61 the player goes to room 61 at (36, 80); from room 61 it goes to
    // room 62 at (28, 40).
    EXPECT_EQ(s.room, 61);
    EXPECT_EQ(s.x, 36);
    EXPECT_EQ(s.y, 80);
    runNative(simulation, kFlashToRoom61);
    EXPECT_EQ(s.room, 62);
    EXPECT_EQ(s.x, 28);
    EXPECT_EQ(s.y, 40);

    const ScriptWorld few(code + fillerEntities(85) + "]}");
    sim::Simulation short1 = few.start();
    // Needs block L_7480 and at least 86 entities, or it throws.
    EXPECT_EQ(stopOf(short1, kFlashToRoom61), "native flash_to_room_61");
    const ScriptWorld unlabelled(R"({"entities":[)" + fillerEntities(86) + "]}");
    sim::Simulation short2 = unlabelled.start();
    EXPECT_EQ(stopOf(short2, kFlashToRoom61), "native flash_to_room_61");
}

TEST(Natives, RedrawDrawsBothPages) {
    const ScriptWorld w(kNoScripts);
    sim::Simulation simulation = w.start();
    EXPECT_EQ(runNative(simulation, kRedraw), 0);
    // Redraw returns 0 and draws room, objects and panel, flips, then draws the three again so
    // both pages match.
    EXPECT_EQ(kinds(simulation.takeDrawCommands()),
              (sim_test::Kinds{kDrawRoom, kDrawObjects, kDrawPanel, kDrawFlip, kDrawRoom,
                               kDrawObjects, kDrawPanel}));
}

}  // namespace

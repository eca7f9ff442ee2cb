/*
 * Tests the lift rules of the simulation: landing on a lift while falling, working a player lift
 * with up or down, carrying the player into the next room, the room-29 lift shared by rooms 29 and
 * 30, and the chandelier. Each test builds a world with lift records and a stop table, starts a
 * Simulation and calls selectCurrentLift so the room's lift is active. It then sets the player's
 * position and speed directly and calls fall, liftControl, liftMoveStep, updateRoom29Lift or
 * updateChandelier. Some tests instead run whole ticks through TickHalves::first.
 */
#include <gtest/gtest.h>

#include "rules_fixture.h"
#include "sim/lifts.h"
#include "sim/movement.h"

namespace {

using rules_test::Play;

// Builds a lift record with a fixed size (3 words, 32 high, 48 wide, top -2), so tests only vary
// room, position, type, start stop and direction; startStop indexes the world's liftStops table.
world::Lift lift(int room, int x, int y, int type, int startStop, int dir = 0) {
    world::Lift l;
    l.room = room;
    l.x = x;
    l.y = y;
    l.type = type;
    l.dir = dir;
    l.wWords = 3;
    l.h = 32;
    l.width = 48;
    l.top = -2;
    l.startStop = startStop;
    return l;
}

// One player lift in room 0 resting at its middle stop (y 100): stops at y 120, 100 and 80 of
// room 0, and 60 of room 1.
struct LiftRoom : Play {
    LiftRoom() {
        // Start stop 2 is liftStops[2], y 100 in room 0; the nullopt entries at both ends are the
        // separators that no lift goes beyond.
        world.lifts = {lift(0, 100, 100, 0, 2)};
        world.liftStops = {std::nullopt, world::LiftStop{120, 0}, world::LiftStop{100, 0},
                           world::LiftStop{80, 0}, std::nullopt};
        // Makes entity 0 the switch whose variable onLift sets; with it at 0 the lift does not
        // respond.
        world.rules.liftSwitchEntity = 0;
    }
};

// A simulation in the lift room with the switch (entity 0) on and the player on the lift.
sim::Simulation onLift(const Play& play, int switchVar = 1) {
    sim::Simulation sim = play.start();
    sim::GameState& s = sim.state();
    // The last field carries switchVar: 1 turns the switch on, 0 leaves it off.
    s.entities.push_back({-1, -1, 0, 0, -1, static_cast<std::uint8_t>(switchVar)});
    sim::selectCurrentLift(sim);
    s.x = 100;
    // y 98 is where a falling player comes to rest on this lift at y 100 (see the fall test).
    s.y = 98;
    return sim;
}

TEST(Lifts, TheFallLandsOnTheLiftsSurface) {
    struct Case {
        int x, y;
        bool lands;
    };
    // vy 12 moves 3, so from y 95 the player reaches 98; x 71 to 137 is over the lift at x 100,
    // while 70 and 138 miss it.
    const Case cases[] = {
        {100, 95, true}, {71, 95, true},   {70, 95, false},
        {137, 95, true}, {138, 95, false}, {100, 99, false},  // already below the surface
    };
    for (const Case& c : cases) {
        LiftRoom play;
        sim::Simulation sim = onLift(play);
        sim::GameState& s = sim.state();
        s.x = static_cast<std::int16_t>(c.x);
        s.y = static_cast<std::int16_t>(c.y);
        s.vy = 12;  // moves 3
        const int result = sim::fall(sim);
        SCOPED_TRACE(testing::Message() << "x " << c.x << " y " << c.y);
        // Landing returns kOnLift, pins the player to y 98 and stops the fall.
        EXPECT_EQ(result == sim::kOnLift, c.lands);
        if (c.lands) {
            EXPECT_EQ(s.y, 98);
            EXPECT_EQ(s.vy, 0);
        }
    }
}

TEST(Lifts, OnlyExactlyUpOrExactlyDownWorksTheLift) {
    struct Case {
        std::uint8_t input;
        int switchVar;
        int x;
        bool acts;
        int stop, liftY;
    };
    // Up sets stop 4 and down stop 0, and the lift moves one pixel at once (to 99 or 101). Any
    // extra input bit blocks it, as does the switch being off or the player at x 95 or 113; x 96
    // still works.
    const Case cases[] = {
        {sim::kInputUp, 1, 100, true, 4, 99},
        {sim::kInputDown, 1, 100, true, 0, 101},
        {sim::kInputUp | sim::kInputLeft, 1, 100, false, 2, 100},
        {sim::kInputDown | sim::kInputFire, 1, 100, false, 2, 100},
        {sim::kInputUp, 0, 100, false, 2, 100},  // the switch is off
        {sim::kInputUp, 1, 113, false, 2, 100},  // too far right of the lift's x
        {sim::kInputUp, 1, 96, true, 4, 99},
        {sim::kInputUp, 1, 95, false, 2, 100},
    };
    for (const Case& c : cases) {
        LiftRoom play;
        sim::Simulation sim = onLift(play, c.switchVar);
        sim::GameState& s = sim.state();
        s.x = static_cast<std::int16_t>(c.x);
        s.input[0] = c.input;
        SCOPED_TRACE(testing::Message() << "input " << int{c.input} << " x " << c.x);
        EXPECT_EQ(sim::liftControl(sim), c.acts);
        EXPECT_EQ(s.lifts[0].stop, c.stop);
        EXPECT_EQ(s.lifts[0].y, c.liftY);
        // The player rides along by the same pixel the lift moved.
        EXPECT_EQ(s.y, c.acts ? 98 + c.liftY - 100 : 98);
        if (c.acts) {
            // On acting, the control clears the low two input bits and asks for the lift to be
            // redrawn with redraw_lift 2.
            EXPECT_EQ(s.input[0] & 3, 0);
            EXPECT_EQ(s.redraw_lift, 2);
        }
    }
}

TEST(Lifts, NoStopBeyondTheSeparatorAndAMovingLiftGoesOn) {
    LiftRoom play;
    // Start stop 4 is the separator while the lift sits at y 80, the stop-3 height, so up has
    // nowhere to go.
    play.world.lifts[0] = lift(0, 100, 80, 0, 4);
    sim::Simulation sim = onLift(play);
    sim::GameState& s = sim.state();
    s.input[0] = sim::kInputUp;  // the next stop is the separator
    EXPECT_FALSE(sim::liftControl(sim));

    s.lifts[0].stop = 0;  // on its way down to y 120: no press needed
    s.lifts[0].dir = 0;
    s.input[0] = 0;
    // A lift already on its way moves on without input: 80 to 81 on the way down.
    EXPECT_TRUE(sim::liftControl(sim));
    EXPECT_EQ(s.lifts[0].y, 81);
    s.lifts[0].type = 3;  // other types are not worked by the player
    EXPECT_FALSE(sim::liftControl(sim));
}

TEST(Lifts, ThePlayerAndTheLiftLeaveTheRoomTogether) {
    LiftRoom play;
    play.world.liftStops.push_back(world::LiftStop{60, 1});
    // Stop 5 is y 60 of room 1, added so the lift has somewhere to go above the top; dir 1 moves
    // it up.
    play.world.lifts[0] = lift(0, 100, 42, 0, 8, 1);
    sim::Simulation sim = onLift(play);
    sim::GameState& s = sim.state();
    s.y = 40;
    sim::liftMoveStep(sim, s.lifts[0]);
    // Both move by the same amount and keep the 2-pixel gap: lift 42 to 178 and player 40 to 176,
    // both now in room 1.
    EXPECT_EQ(s.y, 176);
    EXPECT_EQ(s.lifts[0].y, 178);
    EXPECT_EQ(s.lifts[0].room, 1);
    EXPECT_EQ(s.room, 1);
}

TEST(Lifts, StandingOnTheLiftAndPressingUpRidesIt) {
    LiftRoom play;
    sim::Simulation sim = onLift(play);
    sim::GameState& s = sim.state();
    // Two idle ticks let the player settle onto the lift: on_ground 1 at y 98.
    ASSERT_TRUE(sim::TickHalves::first(sim, 0));
    ASSERT_TRUE(sim::TickHalves::first(sim, 0));
    EXPECT_EQ(s.on_ground, 1);
    EXPECT_EQ(s.y, 98);
    // The up press moves the lift to 99 and the player with it, sets pstate 1 and clears
    // on_ground.
    ASSERT_TRUE(sim::TickHalves::first(sim, sim::kInputUp));
    EXPECT_EQ(s.lifts[0].y, 99);
    EXPECT_EQ(s.y, 97);
    EXPECT_EQ(s.pstate, 1);
    EXPECT_EQ(s.on_ground, 0);  // the lift control ends the standing rule
    ASSERT_TRUE(sim::TickHalves::first(
        sim, sim::kInputUp | sim::kInputLeft));  // on its way: goes on regardless
    EXPECT_EQ(s.lifts[0].y, 98);
}

// Rooms 29 and 30 with the room-29 lift as the third lift record.
struct Room29 : Play {
    // The room-29 lift is record 2 and type 2, resting just above its stop at y 100; stop 2 is y
    // 60 in room 30.
    Room29() : Play(31) {
        world.lifts = {lift(5, 0, 0, 0, 0), lift(6, 0, 0, 0, 0), lift(29, 100, 99, 2, 0)};
        world.liftStops = {std::nullopt, world::LiftStop{100, 29}, world::LiftStop{60, 30},
                           std::nullopt};
    }
};

TEST(Room29Lift, RoomsTwentyNineAndThirtyShareIt) {
    // The same record is chosen as the current lift in room 29 and in room 30.
    for (std::uint8_t room : {29, 30}) {
        Room29 play;
        sim::Simulation sim = play.start();
        sim.state().room = room;
        sim::selectCurrentLift(sim);
        EXPECT_EQ(sim.state().current_lift, 2) << int{room};
    }
    Room29 play;
    sim::Simulation sim = play.start();
    sim::GameState& s = sim.state();
    s.room = 30;
    sim::selectCurrentLift(sim);
    // Landing checks the lift's own room field, so the player in room 30 only lands once the lift
    // is there too.
    s.lifts[2].room = 30;  // it has come over to room 30: the player lands on it there
    s.lifts[2].y = 100;
    s.x = 100;
    s.y = 95;
    s.vy = 12;
    EXPECT_EQ(sim::fall(sim), sim::kOnLift);
}

TEST(Room29Lift, ArrivesSetsFlagsAndLetsTheWalkerOut) {
    Room29 play;
    sim::Simulation sim = play.start();
    sim::GameState& s = sim.state();
    // Arriving downward sets flags[14], changes the lift to type 1 and sets the mover to {0, 0,
    // 124, 80}.
    sim::updateRoom29Lift(sim);  // down from 99 to its stop at 100
    const sim::LiftRecord& l = s.lifts[2];
    EXPECT_EQ(l.y, 100);
    EXPECT_EQ(s.flags[14], 1);
    EXPECT_EQ(l.type, 1);
    EXPECT_EQ(s.mover, (sim::Mover{0, 0, 124, 80}));
    s.redraw_lift = 0;
    // At its stop the lift stays put and does not ask for a redraw.
    sim::updateRoom29Lift(sim);  // resting
    EXPECT_EQ(l.y, 100);
    EXPECT_EQ(s.redraw_lift, 0);

    s.lifts[2].y = 101;
    s.lifts[2].dir = 1;
    s.lifts[2].type = 2;
    // Arriving upward sets flags[13] instead and leaves the type alone.
    sim::updateRoom29Lift(sim);  // up to its stop: flag 13, the look stays
    EXPECT_EQ(l.y, 100);
    EXPECT_EQ(s.flags[13], 1);
    EXPECT_EQ(l.type, 2);
}

TEST(Room29Lift, WrapsBetweenTheRooms) {
    Room29 play;
    sim::Simulation sim = play.start();
    sim::GameState& s = sim.state();
    sim::LiftRecord& l = s.lifts[2];
    // Heading down past the bottom of room 29 puts the lift near the top of room 30: y 8 there.
    // Heading up past the top of room 30 puts it back at y 200 in room 29.
    l.stop = 2;  // y 60 of room 30
    l.y = 199;
    l.dir = 0;
    sim::updateRoom29Lift(sim);
    EXPECT_EQ(l.y, 8);  // 40 - its height of 32
    EXPECT_EQ(l.room, 30);
    l.stop = 0;  // y 100 of room 29
    l.y = 9;
    l.dir = 1;
    sim::updateRoom29Lift(sim);
    EXPECT_EQ(l.y, 200);
    EXPECT_EQ(l.room, 29);
}

TEST(Chandelier, FallsFasterOnceItsObjectIsPickedUpDownTo136) {
    Play play;
    // Objects 0 to 66 are placed with room -1 so that object 66 exists and can be marked as picked
    // up.
    for (int i = 0; i < 67; ++i) play.object(i, -1, 0, 0);
    play.world.lifts = {lift(0, 100, 100, 3, 0)};
    sim::Simulation sim = play.start();
    sim::GameState& s = sim.state();
    sim::selectCurrentLift(sim);
    // While object 66 is not picked up the chandelier does not move and its speed stays 0.
    sim::updateChandelier(sim);
    EXPECT_EQ(s.lifts[0].y, 100);
    EXPECT_EQ(s.chandelier_speed, 0);
    s.objects[66].picked = 1;
    std::vector<int> ys;
    for (int i = 0; i < 6; ++i) {
        sim::updateChandelier(sim);
        ys.push_back(s.lifts[0].y);
    }
    // Once it is picked up the speed grows each update and the fall widens: the sixth update moves
    // 2. It stops at y 136 with speed 16.
    EXPECT_EQ(ys, (std::vector<int>{100, 101, 102, 103, 104, 106}));
    for (int i = 0; i < 30; ++i) sim::updateChandelier(sim);
    EXPECT_EQ(s.lifts[0].y, 136);
    EXPECT_EQ(s.chandelier_speed, 16);
}

}  // namespace

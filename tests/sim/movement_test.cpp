/*
 * Tests the player movement steps fall and walkStep. fall covers the jump arc, the speed limit,
 * ceilings, sinking floors and the exits and edges at the top and bottom. walkStep covers wall
 * snapping, step climbing and the side exits. Each test lays tiles through the Play fixture,
 * starts a Simulation, sets the player's position and speed directly, and checks fall's result
 * code or walkStep's return value. A few run whole ticks through TickHalves::first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "rules_fixture.h"
#include "sim/movement.h"
#include "sim/player.h"

namespace {

using rules_test::kSinking;
using rules_test::kSolid;
using rules_test::kStep;
using rules_test::Play;

// A room with a solid floor in tile row 8: a player at y 144 stands on it.
struct Floor : Play {
    // Rows are 16 pixels high from y 40, so row 8 spans y 168 to 183.
    Floor() { row(0, 8, kSolid); }
};

TEST(Fall, AJumpRisesPausesAndFallsFasterAndFaster) {
    Floor play;
    sim::Simulation sim = play.start();
    sim::GameState& s = sim.state();
    s.y = 144;
    // Each call raises vy by one. The pixels moved shrink toward zero over the rise, stay at zero
    // for four calls, then grow on the way down.
    s.vy = sim::kJumpSpeed;
    std::vector<int> moves;
    for (int i = 0; i < 34; ++i) {
        const int before = s.y;
        EXPECT_EQ(sim::fall(sim), sim::kFalling);
        moves.push_back(s.y - before);
    }
    const std::vector<int> expected = {-5, -5, -4, -4, -4, -4, -3, -3, -3, -3, -2, -2,
                                       -2, -2, -1, -1, -1, -1, 0,  0,  0,  0,  1,  1,
                                       1,  1,  2,  2,  2,  2,  3,  3,  3,  3};
    EXPECT_EQ(moves, expected);
    // It comes down on the floor it started from, on the grid.
    int result = sim::kFalling;
    // Calls fall until it stops returning kFalling, at most 20 more times; it must land back on
    // the grid at 144 with the speed cleared.
    for (int i = 0; i < 20 && result == sim::kFalling; ++i) result = sim::fall(sim);
    EXPECT_EQ(result, sim::kLanded);
    EXPECT_EQ(s.y, 144);
    EXPECT_EQ(s.vy, 0);
}

TEST(Fall, SettlesAtFourPixelsPerStep) {
    Play play;
    sim::Simulation sim = play.start();
    sim::GameState& s = sim.state();
    s.y = 40;
    // Starting at 12, vy reaches the limit of 16 after four calls and stays there, and 16 moves 4
    // pixels a call.
    s.vy = 12;
    for (int i = 0; i < 6; ++i) sim::fall(sim);
    EXPECT_EQ(s.vy, 16);
    const int before = s.y;
    sim::fall(sim);
    EXPECT_EQ(s.vy, 16);
    EXPECT_EQ(s.y - before, 4);
}

TEST(Fall, ACeilingPushesDownWithoutStoppingTheRise) {
    Floor play;
    // Row 4 is a ceiling above the player, who starts at 122.
    play.row(0, 4, kSolid);  // y 104 to 119
    sim::Simulation sim = play.start();
    sim::GameState& s = sim.state();
    s.y = 122;
    s.vy = -10;  // moves 2 up, to 120, clear of the ceiling
    sim::fall(sim);
    EXPECT_EQ(s.y, 120);
    // vy -9 moves 2, to 118, which is inside the ceiling; the player is pushed down to 120 but vy
    // keeps rising (-8) rather than being reset.
    sim::fall(sim);  // 118: inside, pushed to the next grid line below
    EXPECT_EQ(s.y, 120);
    EXPECT_EQ(s.vy, -8);
}

TEST(Fall, SinkingFloorLetsDownOnePixelEveryOtherStep) {
    Play play;
    play.row(0, 8, kSinking);
    sim::Simulation sim = play.start();
    sim::GameState& s = sim.state();
    // The player stands on the sinking row throughout: on_ground stays 1 and pstate stays
    // kStanding while y drifts down.
    ASSERT_TRUE(sim::TickHalves::first(sim, 0));  // room entry, settle
    std::vector<int> ys;
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(sim::TickHalves::first(sim, 0));
        ys.push_back(s.y);
        EXPECT_EQ(s.on_ground, 1);
        EXPECT_EQ(s.pstate, sim::kStanding);
    }
    // The steps counted 2 to 7: odd steps sink, and nothing snaps back to the grid.
    EXPECT_EQ(ys, (std::vector<int>{144, 145, 145, 146, 146, 147}));
}

TEST(Fall, ExitsAndEdgesAtTopAndBottom) {
    struct Case {
        bool up;
        bool exit;
        int y;
        int vy;
        int result;
        int room;
        int endY;
    };
    // The play area runs from y 40 to 176. Passing the top with an exit enters room 1 at y 176,
    // and without one the player is held at 40 and still falling. At the bottom an exit enters
    // room 1 at y 40; without one fall returns kOnEdge at 176.
    const Case cases[] = {
        {true, true, 41, -21, sim::kFalling, 1, 176},  {true, false, 41, -21, sim::kFalling, 0, 40},
        {false, true, 176, 0, sim::kFalling, 1, 40},   {false, false, 176, 0, sim::kOnEdge, 0, 176},
        {false, false, 174, 10, sim::kOnEdge, 0, 176},  // 174 + 3: clamped to the edge
    };
    for (const Case& c : cases) {
        Play play;
        if (c.exit)
            (c.up ? play.world.rooms[0].up : play.world.rooms[0].down) = {world::Exit::Kind::room,
                                                                          1};
        sim::Simulation sim = play.start();
        sim::GameState& s = sim.state();
        s.y = static_cast<std::int16_t>(c.y);
        s.vy = static_cast<std::int16_t>(c.vy);
        SCOPED_TRACE(testing::Message() << "up " << c.up << " exit " << c.exit << " y " << c.y);
        EXPECT_EQ(sim::fall(sim), c.result);
        EXPECT_EQ(s.room, c.room);
        EXPECT_EQ(s.y, c.endY);
    }
}

// Walls fill columns 4 (x 64 to 79) and 10 (x 160 to 175). A step moves 2, then the probe sits 9
// right of x going left and 30 right going right. A probe inside a wall snaps x to its column's
// grid line plus 6 going left, or plus 2 going right.
TEST(WalkStep, WallsSnapToTheGridPlusSixOrTwo) {
    struct Case {
        bool left;
        int x;
        int endX;
    };
    const Case cases[] = {
        {true, 69, 70},                        // 67: probe 76 in the wall at 64..79
        {true, 70, 70},                        // 68: probe 77
        {true, 73, 71},                        // 71: probe 80, clear
        {false, 129, 130},                     // 131: probe 161 in the wall at 160..175
        {false, 130, 130}, {false, 127, 129},  // 129: probe 159, clear
    };
    for (const Case& c : cases) {
        Floor play;
        play.column(0, 4, kSolid);
        play.column(0, 10, kSolid);
        sim::Simulation sim = play.start();
        sim::GameState& s = sim.state();
        s.x = static_cast<std::int16_t>(c.x);
        s.y = 144;
        EXPECT_TRUE(sim::walkStep(sim, c.left)) << c.x;
        EXPECT_EQ(s.x, c.endX) << c.x;
        EXPECT_EQ(s.y, 144);
    }
}

TEST(WalkStep, StepsAreClimbedOnePixelUpAndOneAcross) {
    struct Case {
        bool left;
        int y;
        int vy;
        bool climbs;
        int endX;
        int endY;
    };
    // A step at the feet row is climbed one pixel up and one across, and walkStep then returns
    // false. With vy not zero, or at the top of the play area, there is no climb: the wall snap
    // applies instead.
    const Case cases[] = {
        {false, 144, 0, true, 101, 143},  // probe 130, 167: the step at column 8, row 7
        {true, 144, 0, true, 99, 143},    // probe 107, 167: the step at column 6, row 7
        {false, 144, 1, false, 98, 144},  // in the air: pushed back to the grid + 2
        {true, 144, 2, false, 102, 144},  // grid + 6
        {false, 40, 0, false, 98, 40},    // at the top of the play area
    };
    for (const Case& c : cases) {
        Play play;
        play.tile(0, 7, 8, kStep);
        play.tile(0, 7, 6, kStep);
        play.tile(0, 1, 8, kStep);  // feet row of a player at y 40
        play.tile(0, 1, 6, kStep);
        sim::Simulation sim = play.start();
        sim::GameState& s = sim.state();
        s.x = 100;
        s.y = static_cast<std::int16_t>(c.y);
        s.vy = static_cast<std::int16_t>(c.vy);
        SCOPED_TRACE(testing::Message() << "left " << c.left << " y " << c.y << " vy " << c.vy);
        EXPECT_EQ(sim::walkStep(sim, c.left), !c.climbs);
        EXPECT_EQ(s.x, c.endX);
        EXPECT_EQ(s.y, c.endY);
    }
}

TEST(WalkStep, SideExitsAndClamps) {
    struct Case {
        bool left;
        world::Exit exit;
        int x;
        int room;
        int endX;
    };
    // A door exit puts 0x80 plus the door number in room (0x83 for door 3). A room exit puts the
    // room number there. Either way x wraps to the far edge, 280 or 0. With no exit, x is clamped
    // to 0 or 280.
    const world::Exit none{};
    const world::Exit room1{world::Exit::Kind::room, 1};
    const world::Exit door3{world::Exit::Kind::door, 3};
    const Case cases[] = {
        {true, none, 1, 0, 0},      {true, room1, 1, 1, 280},  {true, door3, 0, 0x83, 280},
        {false, none, 279, 0, 280}, {false, room1, 280, 1, 0}, {false, door3, 279, 0x83, 0},
    };
    for (const Case& c : cases) {
        Play play;
        (c.left ? play.world.rooms[0].left : play.world.rooms[0].right) = c.exit;
        sim::Simulation sim = play.start();
        sim::GameState& s = sim.state();
        s.x = static_cast<std::int16_t>(c.x);
        SCOPED_TRACE(testing::Message() << "left " << c.left << " x " << c.x);
        EXPECT_TRUE(sim::walkStep(sim, c.left));
        EXPECT_EQ(s.room, c.room);
        EXPECT_EQ(s.x, c.endX);
    }
}

TEST(WalkStep, WalkingOffTheEdgeEntersTheNeighbourRoom) {
    Floor play;
    play.row(1, 8, kSolid);
    play.world.rooms[0].left = {world::Exit::Kind::room, 1};
    sim::Simulation sim = play.start();
    sim::GameState& s = sim.state();
    s.x = 2;
    ASSERT_TRUE(sim::TickHalves::first(sim, 0));
    // The first left tick only starts the walk; the second reaches x 0, still inside room 0.
    ASSERT_TRUE(sim::TickHalves::first(sim, sim::kInputLeft));  // starts walking
    ASSERT_TRUE(sim::TickHalves::first(sim, sim::kInputLeft));  // x 0: still in room 0
    EXPECT_EQ(s.room, 0);
    ASSERT_TRUE(sim::TickHalves::first(sim, sim::kInputLeft));
    EXPECT_EQ(s.room, 1);
    // The crossing happens within one tick, so the same tick's walking carries on in room 1.
    EXPECT_EQ(s.x, 278);  // placed at 280, then the second player update walked on
}

}  // namespace

/*
 * Exercises the actor updates of the simulation one record at a time: patrolling actors with state
 * 3, falling and rolling balls in the stacked ball rooms, the walker that leaves the lift, the bat
 * check, and the follower with state 5 that walks to an object and changes rooms. Each test builds
 * a world through the Play fixture and starts a Simulation from it. It then calls updateActor,
 * updateWalker or batCheck on a local record or on the state, or runs a whole first tick half
 * through TickHalves::first. The table-driven tests start a fresh Simulation per case, so no
 * position, energy or flag carries over from one case to the next.
 */
#include <gtest/gtest.h>

#include <vector>

#include "rules_fixture.h"
#include "sim/actors.h"
#include "sim/player.h"

namespace {

using rules_test::kSolid;
using rules_test::Play;
using sim::ActorRecord;

// One actor type at offset 0: hit box (0, 0, 32, 24), a new frame every 4 steps, two frames per
// direction.
void addType(Play& play) {
    world::ActorType type;
    type.box = {0, 0, 32, 24};
    type.animDivisor = 4;
    type.framesPerDir = 2;
    // Left frames serve dir 0 and right frames serve dir 1: the animation test sees frames 1 and 2
    // while the actor moves left, and frame 3 on its first step right.
    type.framesLeft = {1, 2};
    type.framesRight = {3, 4};
    play.world.actorTypes = {type};
}

// A record of type 0 patrolling between x 40 (range_a) and 90 (range_b) at y 60; dir 0 moves it
// left and dir 1 moves it right, one pixel per update.
ActorRecord patroller(int x, int dir) {
    ActorRecord a{};
    a.x = static_cast<std::int16_t>(x);
    a.y = 60;
    a.state = 3;
    a.range_a = 40;
    a.range_b = 90;
    a.dir = static_cast<std::uint8_t>(dir);
    return a;
}

TEST(Patrol, TurnsLateOnTheRightAndAtOnceOnTheLeft) {
    struct Case {
        int x, dir;
        int endX, endDir;
    };
    // From 89 going right, the step lands on 90 and only the direction flips, so the actor rests
    // on range_b for one update. From 41 going left, the step to 40 turns it and moves it straight
    // back to 41, so it never ends an update on range_a.
    const Case cases[] = {
        {88, 1, 89, 1}, {89, 1, 90, 0},  // reaches range_b: turns, moves back only next step
        {90, 0, 89, 0}, {42, 0, 41, 0},
        {41, 0, 41, 1},  // reaches range_a: turns and moves right in the same update
    };
    for (const Case& c : cases) {
        Play play;
        addType(play);
        sim::Simulation sim = play.start();
        ActorRecord a = patroller(c.x, c.dir);
        sim::updateActor(sim, a);
        EXPECT_EQ(a.x, c.endX) << c.x;
        EXPECT_EQ(a.dir, c.endDir) << c.x;
    }
}

TEST(Patrol, AnimatesThroughTheFramesOfItsDirection) {
    Play play;
    addType(play);
    sim::Simulation sim = play.start();
    ActorRecord a = patroller(60, 0);
    std::vector<int> frames;
    for (int i = 0; i < 9; ++i) {
        sim::updateActor(sim, a);
        frames.push_back(a.frame);
    }
    // With a divisor of 4, the first frame change comes after the third update and each later one
    // after every fourth. Nine updates therefore give three 1s, four 2s and two 1s, cycling within
    // the two frames of the left direction.
    EXPECT_EQ(frames, (std::vector<int>{1, 1, 1, 2, 2, 2, 2, 1, 1}));
    a.dir = 1;
    a.range_b = 200;
    sim::updateActor(sim, a);
    EXPECT_EQ(a.frame, 3);
    // A type beyond the table reads zeros: frame 0, no animation counting problem.
    a.type = 200;
    sim::updateActor(sim, a);
    EXPECT_EQ(a.frame, 0);
}

TEST(Patrol, TouchingTheCharacterCostsEnergyOnEvenSteps) {
    Play play;
    addType(play);
    sim::Simulation sim = play.start();
    sim::GameState& s = sim.state();
    ActorRecord a = patroller(60, 1);
    a.range_b = 200;
    s.x = 60;
    s.y = 60;
    // Energy starts at 46. With an odd frame counter the overlap costs nothing, and the next
    // update on an even counter takes one point.
    s.frame_counter = 1;
    sim::updateActor(sim, a);
    EXPECT_EQ(s.energy, 46);
    s.frame_counter = 2;
    sim::updateActor(sim, a);
    EXPECT_EQ(s.energy, 45);
    s.x = 61 + 32 + 17;  // a = x - 61 + 11 = 38: outside the box
    sim::updateActor(sim, a);
    EXPECT_EQ(s.energy, 45);
}

TEST(Actors, AStateAboveFiveStopsTheGame) {
    Play play;
    // The fourth field is the state; 6 makes the first tick half return false and name that state
    // in the stop reason.
    play.world.actors = {world::Actor{0, 60, 60, 6, 0, 0, 0, 0, 0, 0}};
    sim::Simulation sim = play.start();
    EXPECT_FALSE(sim::TickHalves::first(sim, 0));
    EXPECT_EQ(sim.stopReason(), "actor state 6");
}

TEST(Actors, OnlyTheCurrentRoomsRunFromTheFirstActor) {
    Play play(3);
    addType(play);
    world::Actor a{1, 60, 60, 3, 0, 0, 40, 90, 0, 1};
    // Actors 1 and 2 share room 1 and sit between the actors of rooms 0 and 2. So first_actor
    // points at index 1, and only those two records move, each by two pixels from 60 to 62 as dir
    // 1 patrollers.
    play.world.actors = {
        {0, 60, 60, 3, 0, 0, 40, 90, 0, 1}, a, a, {2, 60, 60, 3, 0, 0, 40, 90, 0, 1}};
    play.world.rooms[0].right = {world::Exit::Kind::room, 1};
    sim::Simulation sim = play.start();
    sim::GameState& s = sim.state();
    s.room = 1;
    ASSERT_TRUE(sim::TickHalves::first(
        sim, 0));  // the room entry runs them once, the player update once more
    EXPECT_EQ(s.first_actor, 1);
    EXPECT_EQ(s.actors[0].x, 60);
    EXPECT_EQ(s.actors[1].x, 62);
    EXPECT_EQ(s.actors[2].x, 62);
    EXPECT_EQ(s.actors[3].x, 60);
}

TEST(Walker, WalksOutOfTheLiftSettingFlagsThenGoes) {
    Play play;
    sim::Simulation sim = play.start();
    sim::GameState& s = sim.state();
    s.mover = {0, 0, 250, 100};
    std::vector<int> frames;
    for (int i = 0; i < 12; ++i) {
        sim::updateWalker(sim);
        frames.push_back(s.mover.frame);
    }
    EXPECT_EQ(frames, (std::vector<int>{0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 0}));
    // The walker moves one pixel per update, so twelve updates take x from 250 to 262. By then
    // flag 16 is set but flag 17 is not, and the frame has been 0 for five updates, 1 for six,
    // then 0 again.
    EXPECT_EQ(s.mover.x, 262);
    EXPECT_EQ(s.flags[16], 1);
    EXPECT_EQ(s.flags[17], 0);
    while (s.mover.x < 289) sim::updateWalker(sim);
    EXPECT_EQ(s.flags[17], 1);
    EXPECT_EQ(s.mover.frame, 0xFF);
    sim::updateWalker(sim);  // gone: no more moves
    EXPECT_EQ(s.mover.x, 289);
}

// The ball rooms: 27 on top, 26, 25 at the bottom; a floor in the bottom tile row of room 25
// (ball y 464 to 479).
struct BallRooms : Play {
    BallRooms() : Play(28) {
        // Row 9 is the bottom tile row of room 25, the floor the balls land on; rooms 26 and 27
        // stay empty.
        row(25, 9, kSolid);
        world.rules.ballRooms = {25, 26, 27};
    }
};

// Builds a ball record. range_a carries its vertical speed (0 in the rolling test), frame 20 is
// the base frame the roll animation counts from, and state 1 is the default.
ActorRecord ball(int x, int y, int speed, int state = 1) {
    ActorRecord b{};
    b.x = static_cast<std::int16_t>(x);
    b.y = static_cast<std::int16_t>(y);
    b.state = static_cast<std::uint8_t>(state);
    b.range_a = static_cast<std::int16_t>(speed);
    b.frame = 20;
    return b;
}

TEST(Balls, BounceSpeeds) {
    struct Case {
        int speed;
        int bounce;
    };
    // From the top speed 20: -17; from v (3 to 19): 2 - v; below 3 the ball rolls.
    const Case cases[] = {{20, -17}, {19, -17}, {10, -8}, {3, -1}, {2, 0}, {1, 0}, {0, 0}};
    for (const Case& c : cases) {
        BallRooms play;
        sim::Simulation sim = play.start();
        // Every speed from 0 to 20 ends at y 448 with state 1, so the snap onto the grid above the
        // floor happens whatever the speed. Only range_a differs: for example, 10 becomes 2 - 10 =
        // -8, and 20 gives the same -17 as 19.
        ActorRecord b = ball(100, 450, c.speed);
        sim::updateActor(sim, b);
        EXPECT_EQ(b.range_a, c.bounce) << c.speed;
        EXPECT_EQ(b.y, 448) << c.speed;  // back on the 16-pixel grid above the floor
        EXPECT_EQ(b.state, 1);
    }
}

TEST(Balls, FallThroughTheStackedRoomsAndAreFreedAtTheBottom) {
    Play play(28);
    sim::Simulation sim = play.start();
    ActorRecord b = ball(100, 150, 20);
    // At top speed 20 this update moves the ball 3 pixels, from 150 to 153, without raising
    // range_a past 20.
    sim::updateActor(sim, b);
    EXPECT_EQ(b.y, 153);
    EXPECT_EQ(b.range_a, 20);  // the top speed stays
    b.y = 477;
    // From y 477 the same 3 pixels reach 480, past the bottom of the lowest room, so the record is
    // freed with state 0.
    sim::updateActor(sim, b);
    EXPECT_EQ(b.y, 480);
    EXPECT_EQ(b.state, 0);
    sim::updateActor(sim, b);  // a free record does nothing
    EXPECT_EQ(b.y, 480);
}

TEST(Balls, RollAndTurnAtWalls) {
    BallRooms play;
    play.tile(25, 7, 10, kSolid);  // ball x 160..175, y 432..447
    sim::Simulation sim = play.start();
    ActorRecord b = ball(140, 432, 0, 2);
    b.anim = 30;
    sim::updateActor(sim, b);  // rolling right: (16, 0) at x 156 is clear
    EXPECT_EQ(b.x, 141);
    EXPECT_EQ(b.anim, 31);
    EXPECT_EQ(b.frame, 23);  // 20 + (31 / 8) mod 4
    b.x = 144;
    sim::updateActor(sim, b);  // (16, 0) at x 160: the wall
    // The wall turns the ball to state 1 without moving it and resets the frame to the base 20;
    // the next update then moves it left from 144 to 143.
    EXPECT_EQ(b.state, 1);
    EXPECT_EQ(b.x, 144);
    EXPECT_EQ(b.frame, 20);
    sim::updateActor(sim, b);
    EXPECT_EQ(b.x, 143);
    b.x = 0;
    sim::updateActor(sim, b);  // at the left edge it stays
    EXPECT_EQ(b.x, 0);
}

TEST(BatCheck, SwingsWithTheBatOrHurtsWithout) {
    struct Case {
        bool bat;
        std::uint8_t pstate;
        int ballDx;  // ball x - player x
        std::uint8_t endState;
        int energyLost;
    };
    // Standing, the swing follows the side the ball is on: d is 11 for a ball at the player's x
    // (swing left) and -9 for one 20 pixels to the right (swing right). Walking or jumping, the
    // direction of movement wins even when the ball lies on the other side.
    const Case cases[] = {
        {true, sim::kStanding, 0, sim::kSwingLeft, 0},    // d = 11
        {true, sim::kStanding, 20, sim::kSwingRight, 0},  // d = -9: the ball on the right
        {true, sim::kWalkLeft, 20, sim::kSwingLeft, 0},
        {true, sim::kWalkRight, 0, sim::kSwingRight, 0},
        {true, sim::kJumpRight, 0, sim::kSwingRight, 0},
        {false, sim::kStanding, 0, sim::kStanding, 1},
    };
    for (const Case& c : cases) {
        BallRooms play;
        const int bat = play.object(50, c.bat ? 0 : 1, 0, 0);
        play.world.rules.batObject = bat;
        sim::Simulation sim = play.start();
        sim::GameState& s = sim.state();
        // Room 0xFE puts the bat object in the held state, which every swing case needs; without
        // it the same overlap costs one energy point instead.
        if (c.bat) s.objects[static_cast<std::size_t>(bat)].room = 0xFE;
        s.room = 26;  // ball y 160 is its play-area y 40
        s.x = 100;
        s.y = 140;
        s.on_ground = 1;
        s.pstate = c.pstate;
        s.frame_counter = 2;
        s.pool2[5] = ball(100 + c.ballDx, 140 + 120, 0);  // y - ball y + 22 + 120 = 22
        sim::batCheck(sim);
        SCOPED_TRACE(testing::Message() << "bat " << c.bat << " state " << int{c.pstate});
        EXPECT_EQ(s.pstate, c.endState);
        EXPECT_EQ(s.energy, 46 - c.energyLost);
        // A swing records the hit ball's pool2 index, 5, in batted and restarts pcount at 0.
        if (c.endState != c.pstate) {
            EXPECT_EQ(s.batted, 5);
            EXPECT_EQ(s.pcount, 0);
        }
    }
}

TEST(BatCheck, TheBallAlreadyBeingHitIsLeftAlone) {
    BallRooms play;
    play.world.rules.batObject = play.object(50, 0, 0, 0);
    sim::Simulation sim = play.start();
    sim::GameState& s = sim.state();
    s.objects[0].room = 0xFE;
    s.room = 25;
    s.x = 100;
    s.y = 140;
    s.on_ground = 1;
    s.pstate = sim::kSwingLeft;
    s.pcount = 7;
    // batted = 2 matches the overlapping ball in pool2[2], so that ball is skipped: pcount keeps 7
    // and energy stays 46.
    s.batted = 2;
    s.pool2[2] = ball(100, 140 + 280, 0);
    sim::batCheck(sim);
    EXPECT_EQ(s.pcount, 7);
    EXPECT_EQ(s.energy, 46);
    s.room = 24;  // not a ball room: nothing is tested
    s.batted = -1;
    sim::batCheck(sim);
    EXPECT_EQ(s.pcount, 7);
}

// The follower's rooms.
struct FollowerRooms : Play {
    int target;
    FollowerRooms() : Play(68) {
        addType(*this);
        target = object(45, 3, 160, 120);  // elsewhere unless moved
        world.rules.followerObject = target;
    }
};

// A follower record in state 5 with a patrol range of -1000 to 1000 that never turns it, so any
// turn or new range seen in the tests comes from the follower's own rules.
ActorRecord follower(int room, int x, int y, int dir) {
    ActorRecord a{};
    a.room = static_cast<std::uint8_t>(room);
    a.x = static_cast<std::int16_t>(x);
    a.y = static_cast<std::int16_t>(y);
    a.state = 5;
    a.dir = static_cast<std::uint8_t>(dir);
    a.range_a = -1000;
    a.range_b = 1000;
    return a;
}

TEST(Follower, WalksToTheObjectAndRemembersTheSpot) {
    FollowerRooms play;
    sim::Simulation sim = play.start();
    sim::GameState& s = sim.state();
    s.room = 49;
    s.objects[0].room = 49;  // x8 20, y 120: the target is (152, 112)
    ActorRecord a = follower(49, 150, 110, 0);
    sim::updateActor(sim, a);
    // The follower moves one pixel along each axis toward (152, 112), takes dir 1 for the move
    // right, and gets a patrol range of the target x minus and plus 32: 152 - 32 = 120 and 152 +
    // 32 = 184.
    EXPECT_EQ(a.x, 151);
    EXPECT_EQ(a.y, 111);
    EXPECT_EQ(a.dir, 1);
    EXPECT_EQ(a.range_a, 120);
    EXPECT_EQ(a.range_b, 184);
    // This update brings it onto (152, 112) but leaves s.follower unset; only the following
    // update, which finds it already there, stores the object's x8 and y, 20 and 120.
    sim::updateActor(sim, a);
    EXPECT_EQ(s.follower, (sim::Follower{0, 0}));
    sim::updateActor(sim, a);  // was there already: the spot is reached
    EXPECT_EQ(s.follower, (sim::Follower{20, 120}));
    sim::updateActor(sim, a);  // then it patrols around it
    EXPECT_EQ(a.x, 153);
}

TEST(Follower, ReachesItsFinalSpotInRoom66) {
    FollowerRooms play;
    sim::Simulation sim = play.start();
    sim::GameState& s = sim.state();
    s.room = 66;
    ActorRecord a = follower(66, 150, 137, 1);
    // From (150, 137) two updates reach (152, 136): x rises by two and y falls by one.
    for (int i = 0; i < 2; ++i) sim::updateActor(sim, a);  // there after two steps
    EXPECT_EQ(s.flags[19], 0);
    sim::updateActor(sim, a);  // the step that finds it there
    EXPECT_EQ(a.x, 152);
    EXPECT_EQ(a.y, 136);
    // Finding itself on the spot faces the follower left (dir 0) and sets flag 19.
    EXPECT_EQ(a.dir, 0);
    EXPECT_EQ(s.flags[19], 1);
}

TEST(Follower, FixedTransfersBetweenRooms) {
    struct Case {
        int room, x, y, dir;
        int endRoom, endX, endY, endDir, rangeA, rangeB;
    };
    // Each first patrols one pixel (left for dir 0, right for dir 1), then transfers.
    const Case cases[] = {
        {49, 93, 80, 0, 66, 84, 160, 0, 52, 116},
        {49, 93, 100, 0, 49, 92, 100, 0, -1000, 1000},  // too low for the way up
        {67, 179, 140, 0, 50, 224, 76, 0, 192, 256},
        {67, 179, 130, 0, 67, 178, 130, 0, -1000, 1000},
        {50, 0, 90, 0, 49, 288, 90, 0, 256, 320},
        {49, 0, 90, 0, 49, 0, 90, 1, -1000, 1000},
        {67, 288, 90, 1, 67, 288, 90, 0, -1000, 1000},
        {50, 288, 90, 1, 50, 288, 90, 0, -1000, 1000},
        {48, 288, 90, 1, 48, 289, 90, 1, -1000, 1000},  // no rule in other rooms
    };
    for (const Case& c : cases) {
        FollowerRooms play;
        sim::Simulation sim = play.start();
        sim.state().room = static_cast<std::uint8_t>(c.room);
        ActorRecord a = follower(c.room, c.x, c.y, c.dir);
        sim::updateActor(sim, a);
        SCOPED_TRACE(testing::Message() << "room " << c.room << " x " << c.x << " y " << c.y);
        EXPECT_EQ(a.room, c.endRoom);
        EXPECT_EQ(a.x, c.endX);
        EXPECT_EQ(a.y, c.endY);
        EXPECT_EQ(a.dir, c.endDir);
        EXPECT_EQ(a.range_a, c.rangeA);
        EXPECT_EQ(a.range_b, c.rangeB);
    }
}

TEST(Follower, TurnsAtWallsOfTheCurrentRoom) {
    FollowerRooms play;
    play.tile(48, 1, 11, kSolid);  // x 176..191, y 56..71
    sim::Simulation sim = play.start();
    sim.state().room = 48;
    // The probe sits 24 pixels right of x when walking right, 152 + 24 = 176, inside the solid
    // tile in column 11. So the follower turns to dir 0 without moving.
    ActorRecord a = follower(48, 152, 60, 1);  // probe x 176
    sim::updateActor(sim, a);
    EXPECT_EQ(a.x, 152);
    EXPECT_EQ(a.dir, 0);
}

TEST(Follower, AWorldWithoutTheFollowerObjectStopsTheGame) {
    Play play;
    // The rules name object 45 as the follower's target, but the world defines no objects. The
    // first tick half that runs the state-5 actor therefore stops with the reason "object 45".
    play.world.rules.followerObject = 45;
    play.world.actors = {world::Actor{0, 60, 60, 5, 0, 0, 0, 0, 0, 0}};
    sim::Simulation sim = play.start();
    EXPECT_FALSE(sim::TickHalves::first(sim, 0));
    EXPECT_EQ(sim.stopReason(), "object 45");
}

}  // namespace

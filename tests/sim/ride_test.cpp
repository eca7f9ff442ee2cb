#include <gtest/gtest.h>

#include <vector>

#include "rules_fixture.h"
#include "sim/player.h"

namespace {

using rules_test::Play;

// The ride through a row of rooms: 44 to 46 for the left ride (descent in 45), 52 to 54 for the
// right ride (descent in 53).
struct RideRooms : Play {
    RideRooms() : Play(55) {
        world.rooms[52].right = {world::Exit::Kind::room, 53};
        world.rooms[46].left = {world::Exit::Kind::room, 45};
    }
};

// One player update's worth of the state machine.
void tick(sim::Simulation& sim) {
    ++sim.state().frame_counter;
    sim::runPlayerStates(sim);
}

// Runs until the state changes; returns the number of runs.
int untilStateChanges(sim::Simulation& sim) {
    const std::uint8_t from = sim.state().pstate;
    for (int n = 1; n < 1000; ++n) {
        tick(sim);
        if (sim.state().pstate != from) return n;
    }
    return -1;
}

struct Ride {
    bool right;
    std::uint8_t startRoom;
    std::uint8_t descentRoom;
    std::uint8_t board, rise, catchUp, ride, leave;
    int balloonOffset;  // balloon x from the player x while boarding
    int boardRuns;
    int catchOffset;  // player x from the balloon x when riding
    int edge;         // balloon x where the ride leaves the room
    int enterX, enterBalloonX;
};

class RideTest : public testing::TestWithParam<Ride> {};

TEST_P(RideTest, BoardRiseCatchRideDescendLeave) {
    const Ride r = GetParam();
    RideRooms play;
    sim::Simulation sim = play.start();
    sim::GameState& s = sim.state();
    s.room = r.startRoom;
    s.x = 100;
    s.y = 136;  // "ride_right" and "ride_left" lift the player 8 pixels
    s.pstate = r.board;
    s.pcount = 0;

    EXPECT_EQ(untilStateChanges(sim), r.boardRuns);
    EXPECT_EQ(s.pstate, r.rise);
    EXPECT_EQ(s.carried.frame, 4);
    EXPECT_EQ(s.carried.x, 100 + r.balloonOffset);

    const int riseRuns = untilStateChanges(sim);
    EXPECT_EQ(s.pstate, r.catchUp);
    EXPECT_EQ(s.carried.y, s.y - 46);
    EXPECT_EQ(s.vy, -15);
    EXPECT_GE(riseRuns, 2 * 46 - 1);  // one pixel on odd steps
    EXPECT_LE(riseRuns, 2 * 46 + 1);

    untilStateChanges(sim);
    EXPECT_EQ(s.pstate, r.ride);
    EXPECT_EQ(s.x, s.carried.x + r.catchOffset);

    // Riding moves player and balloon together to the edge, then into the next room.
    s.carried.x = static_cast<std::int16_t>(r.edge - (r.right ? 1 : -1));
    const int x = s.x;
    tick(sim);
    EXPECT_EQ(s.carried.x, r.edge);
    EXPECT_EQ(s.x, x + (r.right ? 1 : -1));
    tick(sim);
    EXPECT_EQ(s.room, r.descentRoom);
    EXPECT_EQ(s.x, r.enterX);
    EXPECT_EQ(s.carried.x, r.enterBalloonX);

    // The descent: the balloon one pixel every step, the player on odd steps, down to y 104.
    s.y = 100;
    const int balloonY = s.carried.y;
    const int descentRuns = untilStateChanges(sim);
    EXPECT_EQ(s.pstate, r.leave);
    EXPECT_EQ(s.y, 112);
    EXPECT_EQ(s.pframe, 26);
    EXPECT_EQ(s.carried.y, balloonY + descentRuns);

    std::vector<int> balloonFrames;
    while (s.pstate == r.leave) {
        tick(sim);
        balloonFrames.push_back(s.carried.frame);
    }
    EXPECT_EQ(s.pstate, sim::kSettle);
    EXPECT_EQ(s.vy, 0);
    EXPECT_EQ(balloonFrames.back(), 255);
    EXPECT_EQ(balloonFrames.size(), 32u);
    EXPECT_EQ(balloonFrames.front(), r.right ? 3 : 5);
}

INSTANTIATE_TEST_SUITE_P(
    BothWays, RideTest,
    testing::Values(Ride{true, 52, 53, sim::kBoardRight, sim::kRiseRight, sim::kCatchRight,
                         sim::kRideRight, sim::kLeaveRight, 36, 32, -19, 288, 0, 19},
                    Ride{false, 46, 45, sim::kBoardLeft, sim::kRiseLeft, sim::kCatchLeft,
                         sim::kRideLeft, sim::kLeaveLeft, -19, 40, 1, 0, 280, 279}));

TEST(Ride, RidingOutOfARoomWithoutExitStopsTheGame) {
    RideRooms play;
    sim::Simulation sim = play.start();
    ASSERT_TRUE(sim::TickHalves::first(sim, 0));
    sim::GameState& s = sim.state();
    s.pstate = sim::kRideRight;
    s.carried.x = 288;
    EXPECT_FALSE(sim::TickHalves::first(sim, 0));
    // 255 has bit 7 set: the room entry takes it for door 127.
    EXPECT_EQ(s.room, 255);
    EXPECT_EQ(sim.stopReason(), "door 127");
}

}  // namespace

/*
 * Tests the player state machine one step at a time. TickHalves::first runs a tick's first half
 * with the given input. runPlayerStates is called on its own when only the state update matters.
 * Each test starts from a Floor, room 0 with a solid row, and standing() checks that the first
 * step lands the player in kStanding. The cases cover how presses pick the next state, head room,
 * walking and stopping, climbing, idle and hurt frames, swings, dying and the stop on an unknown
 * state.
 */
#include <gtest/gtest.h>

#include <vector>

#include "rules_fixture.h"
#include "sim/movement.h"
#include "sim/player.h"

namespace {

using rules_test::kSolid;
using rules_test::Play;

struct Floor : Play {
    // The solid row gives the player something to stand on from the first step.
    Floor() { row(0, 8, kSolid); }
};

// A player standing on the floor after the first step.
sim::Simulation standing(const Play& play) {
    sim::Simulation sim = play.start();
    EXPECT_TRUE(sim::TickHalves::first(sim, 0));
    EXPECT_EQ(sim.state().pstate, sim::kStanding);
    return sim;
}

TEST(Standing, PressesChooseTheNextState) {
    struct Case {
        std::uint8_t input;
        std::uint8_t state;
    };
    const Case cases[] = {
        {sim::kInputLeft | sim::kInputRight, sim::kWalkLeft},  // left is tested first
        {sim::kInputUp | sim::kInputRight, sim::kWalkRight},   // a direction wins over up
        {sim::kInputUp | sim::kInputLeft, sim::kWalkLeft},
        {sim::kInputUp, sim::kJumpUp},
        {sim::kInputDown, sim::kStanding},
    };
    for (const Case& c : cases) {
        Floor play;
        sim::Simulation sim = standing(play);
        ASSERT_TRUE(sim::TickHalves::first(sim, c.input));
        EXPECT_EQ(sim.state().pstate, c.state) << int{c.input};
        EXPECT_EQ(sim.state().on_ground, 1);
    }
}

TEST(Standing, NoJumpWithoutHeadRoom) {
    // The head-room probe is one pixel above the player's y (143: tile row 6) at the feet offsets.
    struct Case {
        int row;
        std::uint8_t state;
    };
    // A solid tile in row 6 sits over the head-room probe and keeps the player standing. In row 5
    // it leaves room to jump.
    for (const Case c : {Case{6, sim::kStanding}, Case{5, sim::kJumpUp}}) {
        Floor play;
        play.tile(0, c.row, 7, kSolid);  // over the probe at x 106 + 10
        sim::Simulation sim = standing(play);
        ASSERT_TRUE(sim::TickHalves::first(sim, sim::kInputUp));
        EXPECT_EQ(sim.state().pstate, c.state) << c.row;
    }
}

TEST(Walking, ReleasingStopsAndUpTurnsTheWalkIntoAJumpAtOnce) {
    Floor play;
    sim::Simulation sim = standing(play);
    sim::GameState& s = sim.state();
    ASSERT_TRUE(sim::TickHalves::first(sim, sim::kInputRight));
    ASSERT_TRUE(sim::TickHalves::first(sim, sim::kInputRight));
    EXPECT_EQ(s.pstate, sim::kWalkRight);
    // One walking move of two pixels from the start x of 106.
    EXPECT_EQ(s.x, 108);
    ASSERT_TRUE(sim::TickHalves::first(sim, sim::kInputRight | sim::kInputUp));
    // The walk ran, then the jump ran in the same step: two pixels more and the first rise.
    EXPECT_EQ(s.pstate, sim::kJumpRight);
    EXPECT_EQ(s.x, 112);
    EXPECT_EQ(s.y, 139);
    EXPECT_EQ(s.vy, -20);
    EXPECT_EQ(s.pframe, 21);

    Floor again;
    sim::Simulation walk = standing(again);
    ASSERT_TRUE(sim::TickHalves::first(walk, sim::kInputLeft));
    ASSERT_TRUE(sim::TickHalves::first(walk, sim::kInputLeft));
    ASSERT_TRUE(sim::TickHalves::first(walk, 0));
    EXPECT_EQ(walk.state().pstate, sim::kStopLeft);
    // Letting go while walking left goes to kStopLeft with a count of 12. The frames show seven
    // steps of 19 and five of 20, and then the player settles.
    EXPECT_EQ(walk.state().pcount, 12);
    std::vector<int> frames;
    for (int i = 0; i < 12; ++i) {
        ASSERT_TRUE(sim::TickHalves::first(walk, 0));
        frames.push_back(walk.state().pframe);
    }
    EXPECT_EQ(frames, (std::vector<int>{19, 19, 19, 19, 19, 19, 19, 20, 20, 20, 20, 20}));
    EXPECT_EQ(walk.state().pstate, sim::kSettle);
}

TEST(Walking, ClimbsAStepOneStepAtATime) {
    Floor play;
    play.tile(0, 7, 8, rules_test::kStep);
    sim::Simulation sim = standing(play);
    sim::GameState& s = sim.state();
    s.x = 98;
    ASSERT_TRUE(sim::TickHalves::first(sim, sim::kInputRight));  // 100: probe 130 at the step
    for (int i = 0; i < 16; ++i) ASSERT_TRUE(sim::TickHalves::first(sim, sim::kInputRight));
    // Sixteen more steps take y from 144 to 128, the top of the step, with the player still
    // walking.
    EXPECT_EQ(s.y, 128);  // on top of the step
    EXPECT_EQ(s.pstate, sim::kWalkRight);
}

TEST(PlayerStates, BeyondTheLastStateStops) {
    Floor play;
    sim::Simulation sim = standing(play);
    // 23 is past the last state, so the step fails and the stop reason names the state.
    sim.state().pstate = 23;
    EXPECT_FALSE(sim::TickHalves::first(sim, 0));
    EXPECT_EQ(sim.stopReason(), "player state 23");
}

TEST(PlayerStates, IdleAnimationFrames) {
    struct Case {
        int anim;
        int count;
        int frame;
    };
    // Each case gives idle_anim and pcount, and the frame expected after one step.
    const Case cases[] = {{2, 9, 28}, {4, 9, 30},  {4, 17, 29}, {6, 17, 31},
                          {8, 9, 33}, {10, 9, 34}, {12, 9, 26}, {0, 9, 26}};
    for (const Case& c : cases) {
        Floor play;
        sim::Simulation sim = standing(play);
        sim::GameState& s = sim.state();
        s.idle_anim = static_cast<std::uint16_t>(c.anim);
        s.pcount = static_cast<std::uint8_t>(c.count);  // counted down by one first
        ASSERT_TRUE(sim::TickHalves::first(sim, 0));
        EXPECT_EQ(s.pframe, c.frame) << c.anim << " " << c.count;
    }
    // When the count runs out an animation is drawn from the generator, or none.
    Floor play;
    sim::Simulation sim = standing(play);
    sim::GameState& s = sim.state();
    s.pcount = 1;
    s.rng = {0x44, 0x61, 0x53};  // gives 240: 240 mod 64 = 48, no animation
    ASSERT_TRUE(sim::TickHalves::first(sim, 0));
    EXPECT_EQ(s.idle_anim, 0);
    EXPECT_EQ(s.pcount, 25);
    s.pcount = 1;
    s.rng = {0, 0, 0};  // gives 0: animation 0 for 100 steps
    ASSERT_TRUE(sim::TickHalves::first(sim, 0));
    EXPECT_EQ(s.pcount, 100);
}

TEST(PlayerStates, HurtFlickersAndCostsEnergyEveryStep) {
    Floor play;
    sim::Simulation sim = standing(play);
    sim::GameState& s = sim.state();
    s.pstate = sim::kHurt;
    s.pcount = 20;
    // Flag 11 must hold through the whole hurt count and is cleared when hurt ends in kSettle.
    s.flags[11] = 1;
    std::vector<int> frames;
    for (int i = 0; i < 19; ++i) {
        ASSERT_TRUE(sim::TickHalves::first(sim, 0));
        frames.push_back(s.pframe);
    }
    // One energy unit goes each step: 19 steps cost 19. The twentieth step ends the hurt state
    // without taking more.
    EXPECT_EQ(s.energy, 46 - 19);
    EXPECT_EQ(frames[0], 38);  // pcount 19: bit 2 clear
    EXPECT_EQ(frames[4], 26);  // pcount 15: bit 2 set
    EXPECT_EQ(s.flags[11], 1);
    ASSERT_TRUE(sim::TickHalves::first(sim, 0));
    EXPECT_EQ(s.pstate, sim::kSettle);
    EXPECT_EQ(s.flags[11], 0);
    EXPECT_EQ(s.energy, 46 - 19);
}

TEST(PlayerStates, SwingsEndInAWalkAndRemoveTheBall) {
    struct Case {
        std::uint8_t state;
        std::uint8_t after;
        std::vector<int> frames;  // at pcount 0, 6, 12 and the last
    };
    const Case cases[] = {{sim::kSwingLeft, sim::kWalkLeft, {60, 61, 62, 62}},
                          {sim::kSwingRight, sim::kWalkRight, {65, 64, 63, 63}}};
    for (const Case& c : cases) {
        Floor play;
        sim::Simulation sim = play.start();
        sim::GameState& s = sim.state();
        s.pstate = c.state;
        s.pcount = 0;
        // batted names the pool2 entry that the swing clears when it ends.
        s.batted = 3;
        s.pool2[3].state = 1;
        std::vector<int> frames;
        for (int i = 0; i < 18; ++i) {
            sim::runPlayerStates(sim);
            if (i == 0 || i == 6 || i == 12 || i == 17) frames.push_back(s.pframe);
            if (i < 17) {
                EXPECT_EQ(s.pstate, c.state);
            }
        }
        EXPECT_EQ(frames, c.frames);
        // After 18 updates each swing turns into the walk in its own direction, with the player on
        // the ground.
        EXPECT_EQ(s.pstate, c.after);
        EXPECT_EQ(s.pool2[3].state, 0);
        EXPECT_EQ(s.on_ground, 1);
    }
}

TEST(PlayerStates, DyingCountsFramesThenStartsTheCountdown) {
    Floor play;
    sim::Simulation sim = play.start();
    sim::GameState& s = sim.state();
    s.pstate = sim::kDying;
    s.pcount = 0;
    for (int i = 0; i < 40; ++i) {
        sim::runPlayerStates(sim);
        // The frame moves on every four updates from 35, so updates 36 to 39 show 44.
        EXPECT_EQ(s.pframe, 35 + i / 4);
    }
    EXPECT_EQ(s.dying[0], 0);
    sim::runPlayerStates(sim);
    EXPECT_EQ(s.pframe, 45);
    // The 41st update shows frame 45 and starts the countdown at 12.
    EXPECT_EQ(s.dying, (std::array<std::uint8_t, 2>{1, 12}));
    s.dying[1] = 5;
    sim::runPlayerStates(sim);  // a running countdown is left alone
    EXPECT_EQ(s.dying[1], 5);
}

TEST(PlayerStates, LandingWithoutEnergyKills) {
    Floor play;
    sim::Simulation sim = standing(play);
    sim.state().energy = 0;
    ASSERT_TRUE(sim::TickHalves::first(sim, 0));
    // With energy 0, landing goes straight to kDying.
    EXPECT_EQ(sim.state().pstate, sim::kDying);
}

}  // namespace

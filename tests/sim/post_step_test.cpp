/*
 * Tests the work done after each step: the death countdown with its fade and respawn, game over,
 * dying with fading off, checkpoint capture and the win check. tick() wraps Simulation::tick and
 * discards the draw commands. fadedIn() ticks from newGame until the current palette reaches its
 * target. Checkpoint and win cases call TickHalves::first, change the state, then call
 * TickHalves::second, so that second half sees exactly the values set.
 */
#include <gtest/gtest.h>

#include <vector>

#include "sim_fixture.h"

namespace {

using sim_test::Fixture;

bool tick(sim::Simulation& simulation, sim::InputStep input = 0) {
    const bool ok = simulation.tick(input);
    // Draw commands pile up until they are taken. Discarding them here leaves a later
    // takeDrawCommands with only the commands of the step under test.
    simulation.takeDrawCommands();
    return ok;
}

// A game in the start room whose palette has faded in completely.
sim::Simulation fadedIn(const Fixture& f) {
    sim::Simulation simulation = f.simulation();
    simulation.newGame();
    int ticks = 0;
    do {
        EXPECT_TRUE(tick(simulation));
        ++ticks;
    } while (simulation.state().palette_current != simulation.state().palette_target);
    EXPECT_EQ(ticks, 32);  // two units a tick up to 63
    return simulation;
}

TEST(Death, CountsDownFadesToBlackThenRestartsAtTheCheckpoint) {
    const Fixture f;
    sim::Simulation simulation = fadedIn(f);
    sim::GameState& s = simulation.state();
    s.checkpoint = {60, 144, 1, 0};
    s.x = 200;
    s.energy = 5;
    // A running countdown at 12.
    s.dying = {1, 12};

    // Twelve quiet ticks, the last one sets the black target; the countdown then waits for the
    // 32 ticks of the fade; the tick after that takes the life.
    for (int t = 1; t <= 44; ++t) {
        ASSERT_TRUE(tick(simulation));
        EXPECT_EQ(s.lives, 3) << "tick " << t;
        EXPECT_EQ(s.respawn_pending, 0) << "tick " << t;
        if (t == 12) {
            EXPECT_EQ(s.palette_target, sim::PaletteBytes{});
        }
    }
    EXPECT_EQ(s.palette_current, sim::PaletteBytes{});
    EXPECT_EQ(s.dying[1], 0);
    // Tick 45 sees the palette black and the countdown at zero. It takes a life and moves the
    // player to the checkpoint: room 1, x 60, y 144.
    ASSERT_TRUE(simulation.tick(0));
    EXPECT_EQ(s.lives, 2);
    EXPECT_EQ(s.room, 1);
    EXPECT_EQ(s.x, 60);
    EXPECT_EQ(s.y, 144);
    EXPECT_EQ(s.respawn_pending, 1);
    EXPECT_EQ(s.room_entry_pending, 1);
    EXPECT_EQ(s.end_state, 0);
    simulation.takeDrawCommands();

    // The next step resets the player and enters the checkpoint's room.
    s.pstate = 22;
    ASSERT_TRUE(sim::TickHalves::first(simulation, 0));
    EXPECT_EQ(s.energy, 46);
    EXPECT_EQ(s.pstate, 1);  // reset to 0, then settled by the same step's player update
    EXPECT_EQ(s.pframe, 26);
    EXPECT_EQ(s.dying[0], 0);
    EXPECT_EQ(s.respawn_pending, 0);
    EXPECT_EQ(s.room_entry_pending, 0);
    // The target goes back to the full palette, so the new room fades in.
    EXPECT_EQ(s.palette_target, f.palette);
    const auto commands = simulation.takeDrawCommands();
    ASSERT_FALSE(commands.empty());
    // The first command of this step draws the checkpoint's room.
    EXPECT_EQ(commands.front().kind, sim::kDrawRoom);
    EXPECT_EQ(commands.front().p1, 1);
}

TEST(Death, WithTheLastLifeTheGameIsOver) {
    const Fixture f;
    sim::Simulation simulation = fadedIn(f);
    sim::GameState& s = simulation.state();
    s.lives = 1;
    s.dying = {1, 12};
    for (int t = 1; t <= 44; ++t) ASSERT_TRUE(tick(simulation));
    EXPECT_EQ(s.end_state, 0);
    ASSERT_TRUE(tick(simulation));
    EXPECT_EQ(s.lives, 0);
    // Losing the last life sets end_state 1. There is no respawn and no room entry, and the player
    // stays at the start position.
    EXPECT_EQ(s.end_state, 1);
    EXPECT_EQ(s.room_entry_pending, 0);
    EXPECT_EQ(s.respawn_pending, 0);
    EXPECT_EQ(s.room, 0);
    EXPECT_EQ(s.x, 106);
}

TEST(Fade, DisabledFadingLeavesThePaletteAndDoesNotHoldTheCountdown) {
    const Fixture f;
    sim::Simulation simulation = f.simulation();
    simulation.newGame();
    simulation.state().fade_enabled = 0;
    simulation.state().dying = {1, 1};
    ASSERT_TRUE(tick(simulation));  // n = 1: black target
    ASSERT_TRUE(tick(simulation));  // n = 0: a life is lost at once
    EXPECT_EQ(simulation.state().lives, 2);
    // With fading off, the current palette stays all zero, as newGame left it; fadedIn counts its
    // 32 ticks up from there.
    EXPECT_EQ(simulation.state().palette_current, sim::PaletteBytes{});
}

TEST(Checkpoint, TakesTheFirstPlaceWhereThePlayerStandsWithEnergy) {
    const Fixture f;
    const struct {
        std::uint8_t armed, onGround, energy;
        bool taken;
    } cases[] = {
        {1, 1, 46, true},
        {0, 1, 46, false},
        {1, 0, 46, false},
        {1, 1, 0, false},
    };
    for (const auto& c : cases) {
        sim::Simulation simulation = f.simulation();
        simulation.newGame();
        ASSERT_TRUE(sim::TickHalves::first(simulation, 0));
        sim::GameState& s = simulation.state();
        s.x = 150;
        // The checkpoint holds x, y, room and an armed byte. It is taken only when armed, on the
        // ground and with energy above 0; then it records x 150, y 144 and room 0, and clears the
        // armed byte.
        s.checkpoint = {10, 20, 1, c.armed};
        s.on_ground = c.onGround;
        s.energy = c.energy;
        ASSERT_TRUE(sim::TickHalves::second(simulation));
        const sim::Checkpoint expected =
            c.taken ? sim::Checkpoint{150, 144, 0, 0} : sim::Checkpoint{10, 20, 1, c.armed};
        EXPECT_EQ(s.checkpoint, expected) << int(c.armed) << int(c.onGround) << int(c.energy);
    }
}

TEST(Win, AllObjectsOfTheWinListUsedUp) {
    Fixture f;
    const struct {
        std::vector<int> objects;
        std::vector<int> usedUp;
        int endState;
    } cases[] = {
        {{}, {0, 1, 2}, 0},      // an empty list never wins
        {{0, 2}, {0, 2}, 2},     // both used up
        {{0, 2}, {0}, 0},        // one left
        {{0, 5}, {0, 1, 2}, 0},  // 5 is no object
    };
    for (const auto& c : cases) {
        f.world.rules.winObjects = c.objects;
        sim::Simulation simulation = f.simulation();
        simulation.newGame();
        ASSERT_TRUE(sim::TickHalves::first(simulation, 0));
        // Room 255 marks these objects as used up.
        for (int i : c.usedUp) simulation.state().objects[static_cast<std::size_t>(i)].room = 0xFF;
        ASSERT_TRUE(sim::TickHalves::second(simulation));
        // A win sets end_state 2 and asks for no room entry.
        EXPECT_EQ(simulation.state().end_state, c.endState);
        EXPECT_EQ(simulation.state().room_entry_pending, 0);
    }
}

}  // namespace

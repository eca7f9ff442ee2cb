/*
 * Tests a single simulation step through TickHalves::first: the draw commands of the first and
 * later steps, the score redraw counter, input press and arming, zero energy, stopped simulations
 * and snapshot sharing. Each case builds a Simulation over a Fixture and calls newGame before
 * stepping. takeDrawCommands drains the queue, so each check sees only the commands issued since
 * the previous take.
 */
#include <gtest/gtest.h>

#include <vector>

#include "sim_fixture.h"

namespace {

using sim::DrawCommand;
using sim::DrawItem;
using sim_test::Fixture;
using sim_test::kinds;
using enum sim::DrawKind;

// The room, objects, panel and flip sequence appears once per page, and energy is drawn only
// before the second flip.
TEST(Step, TheFirstStepDrawsBothPagesThenTheStep) {
    const Fixture f;
    sim::Simulation simulation = f.simulation();
    simulation.newGame();
    ASSERT_TRUE(sim::TickHalves::first(simulation, 0));
    const auto commands = simulation.takeDrawCommands();
    ASSERT_EQ(kinds(commands),
              (sim_test::Kinds{kDrawRoom, kDrawObjects, kDrawPanel, kDrawFlip, kDrawRoom,
                               kDrawObjects, kDrawPanel, kDrawEnergy, kDrawFlip}));
    EXPECT_EQ(commands[0].p1, 0);
    // Room 0 holds one object, so the objects command carries exactly one item.
    EXPECT_EQ(commands[1].items, (std::vector<DrawItem>{{3, 12, 160}}));
    const DrawCommand& panel = commands[2];
    EXPECT_EQ(panel.p1, 0);
    EXPECT_EQ(panel.p2, 3);
    EXPECT_EQ(panel.p3, 46u);
    EXPECT_EQ(panel.p4, 0u);
    // The panel's three slots are all empty, each {-1, 0, 0}.
    EXPECT_EQ(panel.items, (std::vector<DrawItem>(3, DrawItem{-1, 0, 0})));
    EXPECT_EQ(commands[7].p3, 46u);

    // Both pages hold the room's tiles, two cells per tile each way.
    const sim::GameState& s = simulation.state();
    // Tile row 8 fills cache rows 16 and 17, and row 9 fills rows 18 and 19. So page[19][5] is
    // tile row 9, column 2, which holds 4 + room 0 = 4.
    for (const auto& page : s.tile_cache) {
        EXPECT_EQ(page[16][0], sim_test::kSolid);
        EXPECT_EQ(page[17][39], sim_test::kSolid);
        EXPECT_EQ(page[19][5], 4);
        EXPECT_EQ(page[0][0], sim_test::kEmpty);
    }
    // Flipping twice from the start returns the back page to 0.
    EXPECT_EQ(s.back_page, 0);  // flipped twice
    EXPECT_EQ(s.palette_target, f.palette);
    EXPECT_EQ(s.room_entry_pending, 0);

    // Later steps draw only energy and flip, and a second take right after finds the queue empty.
    ASSERT_TRUE(sim::TickHalves::first(simulation, 0));
    EXPECT_EQ(kinds(simulation.takeDrawCommands()), (sim_test::Kinds{kDrawEnergy, kDrawFlip}));
    EXPECT_TRUE(simulation.takeDrawCommands().empty());
}

// Room 1 holds the lift, so it is drawn on each page and once more after energy on the second
// page.
TEST(Step, ARoomWithALiftRedrawsItForTwoSteps) {
    Fixture f;
    f.world.rules.newGame.room = 1;
    sim::Simulation simulation = f.simulation();
    simulation.newGame();
    ASSERT_TRUE(sim::TickHalves::first(simulation, 0));
    const auto commands = simulation.takeDrawCommands();
    EXPECT_EQ(kinds(commands), (sim_test::Kinds{kDrawRoom, kDrawObjects, kDrawLift, kDrawPanel,
                                                kDrawFlip, kDrawRoom, kDrawObjects, kDrawLift,
                                                kDrawPanel, kDrawEnergy, kDrawLift, kDrawFlip}));
    EXPECT_EQ(commands[2].lift, simulation.state().lifts[0]);
    EXPECT_EQ(simulation.state().current_lift, 0);
    ASSERT_TRUE(sim::TickHalves::first(simulation, 0));
    EXPECT_EQ(kinds(simulation.takeDrawCommands()), (sim_test::Kinds{kDrawEnergy, kDrawFlip}));
}

// With redraw_score 2, exactly two steps add a score command carrying the score in p4, and the
// third step no longer does.
TEST(Step, ScoreIsRedrawnWhileItsCounterRuns) {
    const Fixture f;
    sim::Simulation simulation = f.simulation();
    simulation.newGame();
    ASSERT_TRUE(sim::TickHalves::first(simulation, 0));
    simulation.takeDrawCommands();
    simulation.state().score = 7;
    simulation.state().redraw_score = 2;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(sim::TickHalves::first(simulation, 0));
        const auto commands = simulation.takeDrawCommands();
        ASSERT_EQ(kinds(commands), (sim_test::Kinds{kDrawEnergy, kDrawScore, kDrawFlip}));
        EXPECT_EQ(commands[1].p4, 7u);
    }
    ASSERT_TRUE(sim::TickHalves::first(simulation, 0));
    EXPECT_EQ(kinds(simulation.takeDrawCommands()), (sim_test::Kinds{kDrawEnergy, kDrawFlip}));
}

// input[0] is held & input[1]. For example, held 0x18 with armed 0xEF gives 0x08, and armed is
// back to 0xFF once fire is no longer held.
TEST(Step, HeldInputsCountAsPressesOnlyWhileArmed) {
    const Fixture f;
    sim::Simulation simulation = f.simulation();
    simulation.newGame();
    sim::GameState& s = simulation.state();
    const struct {
        std::uint8_t held;
        std::uint8_t presses;
        std::uint8_t armed;
        bool consumeFire;  // what a rule does that wants fire released before the next press
    } steps[] = {
        {0x18, 0x18, 0xFF, true},   // right and fire pressed; fire consumed
        {0x18, 0x08, 0xEF, false},  // fire still held: no press; right keeps counting
        {0x08, 0x08, 0xFF, false},  // fire released: armed again
        {0x19, 0x19, 0xFF, false},  // pressed anew
        {0x00, 0x00, 0xFF, false},
    };
    for (const auto& st : steps) {
        ASSERT_TRUE(sim::TickHalves::first(simulation, st.held));
        EXPECT_TRUE(simulation.inputRead());
        EXPECT_EQ(s.input[0], st.presses) << "held " << int(st.held);
        EXPECT_EQ(s.input[1], st.armed) << "held " << int(st.held);
        if (st.consumeFire) s.input[1] &= static_cast<std::uint8_t>(~sim::kInputFire);
    }
}

// With zero energy the step skips reading input and leaves it unchanged. On the floor (y 144)
// pstate becomes 22 and pcount 0; in the air pstate is 1 and pcount keeps 9.
TEST(Step, WithoutEnergyTheInputFreezesAndLandingKills) {
    const Fixture f;
    const struct {
        std::int16_t y;
        std::uint8_t pstate;  // after the step
    } cases[] = {
        {144, 22},  // feet on the floor: dies
        {100, 1},   // in the air: still standing, falling
    };
    for (const auto& c : cases) {
        sim::Simulation simulation = f.simulation();
        simulation.newGame();
        // The first step holds right so that the frozen input compared later is nonzero.
        ASSERT_TRUE(sim::TickHalves::first(simulation, sim::kInputRight));
        sim::GameState& s = simulation.state();
        s.energy = 0;
        s.y = c.y;
        s.pcount = 9;
        const auto input = s.input;
        ASSERT_TRUE(sim::TickHalves::first(simulation, sim::kInputLeft | sim::kInputFire));
        EXPECT_FALSE(simulation.inputRead());
        EXPECT_EQ(s.input, input);
        EXPECT_EQ(s.pstate, c.pstate) << "y " << c.y;
        EXPECT_EQ(s.pcount, c.pstate == 22 ? 0 : 9);
    }
}

// Room values from 0x80 name a door in their low bits. Door 7 is past the four doors, door 2 leads
// to a missing room 9, and room 4 is past rooms 0 to 3.
TEST(Step, AStoppedSimulationStaysStoppedUntilANewGame) {
    const Fixture f;
    const struct {
        std::uint8_t room;
        const char* reason;
    } cases[] = {
        {0x80 + 7, "door 7"},  // four doors
        {0x80 + 2, "room 9"},  // door 2 leads to a room the world lacks
        {4, "room 4"},
    };
    for (const auto& c : cases) {
        sim::Simulation simulation = f.simulation();
        simulation.newGame();
        simulation.state().room = c.room;
        EXPECT_FALSE(sim::TickHalves::first(simulation, 0));
        EXPECT_EQ(simulation.stopReason(), c.reason);
        // Draining here makes the later emptiness check cover only the steps taken after the stop.
        simulation.takeDrawCommands();

        // Both tick and TickHalves::first must leave the whole state equal to this copy.
        const sim::GameState before = simulation.state();
        EXPECT_FALSE(simulation.tick(sim::kInputLeft));
        EXPECT_FALSE(sim::TickHalves::first(simulation, 0));
        EXPECT_TRUE(simulation.takeDrawCommands().empty());
        EXPECT_EQ(simulation.state(), before);

        simulation.newGame();
        // newGame clears the stop reason, and tick returns true again.
        EXPECT_EQ(simulation.stopReason(), "");
        EXPECT_TRUE(simulation.tick(0));
    }
}

// Copying a command shares its snapshot. The snapshot keeps the pre-step values
// (room_entry_pending 1, object 0 in room 0, input 0) even after the step and the direct state
// change.
TEST(DrawCommands, ASnapshotKeepsTheStateOfItsMoment) {
    const Fixture f;
    sim::Simulation simulation = f.simulation();
    simulation.newGame();
    DrawCommand c;
    c.kind = sim::kDrawSnapshot;
    c.snapshot = simulation.snapshot();
    const DrawCommand copy = c;
    ASSERT_TRUE(sim::TickHalves::first(simulation, sim::kInputRight));
    simulation.state().objects[0].room = 3;
    EXPECT_EQ(copy.snapshot, c.snapshot);  // shared, not copied again
    EXPECT_EQ(c.snapshot->room_entry_pending, 1);
    EXPECT_EQ(c.snapshot->objects[0].room, 0);
    EXPECT_EQ(c.snapshot->input[0], 0);
}

}  // namespace

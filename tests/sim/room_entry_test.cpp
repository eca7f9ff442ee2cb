/*
 * Tests room entry over the shared fixture world. A room value with bit 7 set is taken as a door
 * number and resolved into a room and a position, after which entry sets entity_room, arms the
 * checkpoint, picks the room's lift and draws the room. Other cases check that standing at a
 * screen edge disarms the direction towards it, and that rooms 29 and 30 select one lift. Each
 * case builds its own simulation through started(), so no state carries from one case to the next.
 */
#include <gtest/gtest.h>

#include "sim/lifts.h"
#include "sim_fixture.h"

namespace {

using sim_test::Fixture;

// A simulation that has entered the start room and run one step.
sim::Simulation started(const Fixture& f) {
    sim::Simulation simulation = f.simulation();
    simulation.newGame();
    EXPECT_TRUE(sim::TickHalves::first(simulation, 0));
    // Dropping the first entry's draw commands means that the front command checked later belongs
    // to the entry under test.
    simulation.takeDrawCommands();
    return simulation;
}

TEST(RoomEntry, ADoorPlacesThePlayerUnlessItsValuesAreNegative) {
    const Fixture f;
    const struct {
        int door;
        std::uint8_t room;
        std::int16_t x, y;
        std::uint8_t tune;
    } cases[] = {
        {0, 1, 40, 144, 3},  // raw_y -1 keeps y
        {1, 0, 77, 96, 3},   // raw_x -1 keeps x
        {3, 2, 77, 144, 7},  // both kept; a tune room
    };
    for (const auto& c : cases) {
        sim::Simulation simulation = started(f);
        sim::GameState& s = simulation.state();
        // With bit 7 set, entry treats the low bits as a door. Door 3 gives 0x83, which the case
        // expects to resolve to room 2, keeping (77, 144) and switching to tune 7.
        s.room = static_cast<std::uint8_t>(0x80 + c.door);
        s.x = 77;
        s.y = 144;  // on the floor, so that the player update leaves y as it is
        s.tune = 3;
        s.checkpoint.armed = 0;
        s.room_entry_pending = 1;  // as scheduled by a post-step
        ASSERT_TRUE(sim::TickHalves::first(simulation, 0)) << simulation.stopReason();
        EXPECT_EQ(s.room, c.room) << "door " << c.door;
        EXPECT_EQ(s.x, c.x) << "door " << c.door;
        EXPECT_EQ(s.y, c.y) << "door " << c.door;
        EXPECT_EQ(s.tune, c.tune) << "door " << c.door;
        EXPECT_EQ(s.entity_room, c.room);
        EXPECT_EQ(s.checkpoint.armed, 1);
        EXPECT_EQ(s.first_actor, 1);  // no actor in these rooms: the actor count
        // Of these rooms only room 1 selects a lift, at index 0; the other rooms expect -1.
        EXPECT_EQ(s.current_lift, c.room == 1 ? 0 : -1);
        EXPECT_EQ(simulation.takeDrawCommands().front().p1, c.room);
    }
}

TEST(RoomEntry, StandingAtTheEdgeDisarmsThatDirection) {
    const Fixture f;
    const struct {
        std::uint8_t onGround;
        std::int16_t x;
        std::uint8_t pstate;
        std::uint8_t armed;      // input[1] after the entry
        std::uint8_t pstateOut;  // a walk towards the edge ends
    } cases[] = {
        {1, 0, 2, 0xFB, 0}, {1, 0, 3, 0xFB, 3},   {1, 280, 3, 0xF7, 0}, {1, 280, 2, 0xF7, 2},
        {0, 0, 2, 0xFF, 2}, {0, 280, 3, 0xFF, 3}, {1, 100, 2, 0xFF, 2},
    };
    for (const auto& c : cases) {
        sim::Simulation simulation = started(f);
        sim::GameState& s = simulation.state();
        s.on_ground = c.onGround;
        s.x = c.x;
        s.pstate = c.pstate;
        // Every bit of input[1] starts set, so the expected mask shows which bit entry clears.
        // 0xFB is bit 2 cleared at x 0, and 0xF7 is bit 3 cleared at x 280. In the air, or away
        // from the edges, the mask stays 0xFF.
        s.input = {0, 0xFF};
        simulation.roomEntry();
        EXPECT_EQ(s.input[1], c.armed) << "on ground " << int(c.onGround) << ", x " << c.x;
        EXPECT_EQ(s.pstate, c.pstateOut) << "on ground " << int(c.onGround) << ", x " << c.x;
    }
}

TEST(RoomEntry, ADisarmedDirectionNeedsAReleaseBeforeItCountsAgain) {
    const Fixture f;
    sim::Simulation simulation = started(f);
    sim::GameState& s = simulation.state();
    s.on_ground = 1;
    s.x = 0;
    s.room_entry_pending = 1;
    // Left held through the entry at x 0 gives no press, and it keeps giving none while held. The
    // empty input of the third step releases it, so the next left counts again.
    ASSERT_TRUE(sim::TickHalves::first(simulation, sim::kInputLeft));
    EXPECT_EQ(s.input[0], 0);  // held through the entry: no press
    ASSERT_TRUE(sim::TickHalves::first(simulation, sim::kInputLeft));
    EXPECT_EQ(s.input[0], 0);
    ASSERT_TRUE(sim::TickHalves::first(simulation, 0));
    ASSERT_TRUE(sim::TickHalves::first(simulation, sim::kInputLeft));
    EXPECT_EQ(s.input[0], sim::kInputLeft);
}

TEST(RoomEntry, Rooms29And30ShareTheirLift) {
    const Fixture f;
    sim::Simulation simulation = f.simulation();
    sim::GameState& s = simulation.state();
    // The cases treat the sixth value as the lift's room. Room 5 selects lift 0, room 30 selects
    // lift 1 and room 29 shares it, and room 6 finds none and gets -1.
    s.lifts.push_back({0, 0, 0, 0, 0, 5, 0, 0, 0, 0});
    s.lifts.push_back({0, 0, 0, 0, 0, 30, 0, 0, 0, 0});
    const struct {
        std::uint8_t room;
        std::int32_t lift;
    } cases[] = {{5, 0}, {29, 1}, {30, 1}, {6, -1}};
    for (const auto& c : cases) {
        s.room = c.room;
        sim::selectCurrentLift(simulation);
        EXPECT_EQ(s.current_lift, c.lift) << "room " << int(c.room);
    }
}

}  // namespace

#include <gtest/gtest.h>

#include "sim/script_blocks.h"
#include "sim/simulation.h"
#include "sim/tile_attributes.h"
#include "support/test_support.h"
#include "world/world.h"

namespace {

// Doors as the world document writes them: "raw_y": null and -1 both keep the player's value.
TEST(WorldDocument, DoorsWithNullOrNegativeValuesKeepThePlayersPosition) {
    const auto world =
        world::loadWorld(testing_support::fixturesDir() / "sim" / "two_rooms_doors.json");
    ASSERT_TRUE(world);
    const sim::ScriptBlocks blocks = sim::loadScriptBlocks(*world);
    ASSERT_TRUE(blocks.ok);
    sim::TileAttributes attributes;
    attributes = {{0, 0, 0, 0}, {1, 1, 1, 1}};
    const sim::PaletteBytes palette{};

    sim::Simulation simulation(*world, attributes, palette, blocks);
    simulation.newGame();
    ASSERT_TRUE(simulation.tick(0));
    sim::GameState& s = simulation.state();
    ASSERT_EQ(s.objects.size(), 1u);
    EXPECT_EQ(s.objects[0], (sim::ObjectRecord{0, 12, 152, 7, 0, 3}));

    const struct {
        std::uint8_t door;
        std::uint8_t room;
        std::int16_t x, y;
        std::uint8_t tune;
    } trips[] = {
        {0, 1, 24, 137, 7},  // raw_x 24, raw_y null; into a tune room
        {1, 0, 24, 137, 3},  // raw_x -1, raw_y -1
    };
    for (const auto& trip : trips) {
        s.room = static_cast<std::uint8_t>(0x80 | trip.door);
        s.y = 137;
        s.vy = 0;  // the player update's fall then leaves y in this step
        s.tune = 3;
        s.room_entry_pending = 1;
        ASSERT_TRUE(sim::TickHalves::first(simulation, 0)) << simulation.stopReason();
        EXPECT_EQ(s.room, trip.room);
        EXPECT_EQ(s.x, trip.x);
        EXPECT_EQ(s.y, trip.y);
        EXPECT_EQ(s.tune, trip.tune);
    }
}

}  // namespace

#include "sim/collision.h"

#include <gtest/gtest.h>

#include "sim_fixture.h"

namespace {

using sim_test::Fixture;

TEST(CollisionAt, ReadsTheQuadrantOfTheTileUnderThePoint) {
    Fixture f;
    // Room 0, tile row 2, column 3: the step tile, with a different value per quadrant.
    f.attributes[2] = {0, 1, 2, 3};
    f.world.rooms[0].tiles[2][3] = 2;
    sim::Simulation simulation = f.simulation();
    sim::GameState& s = simulation.state();
    s.room = 0;
    s.x = 40;
    s.y = 60;  // q = y + dy - 40
    const struct {
        int dx, dy;
        std::uint8_t attribute;
        std::int32_t tile;
    } cases[] = {
        {8, 12, 0, 2},      // x 48, q 32: top-left quadrant
        {16, 19, 1, 2},     // x 56, q 39: top-right
        {8, 20, 2, 2},      // x 48, q 40: bottom-left
        {23, 27, 3, 2},     // x 63, q 47: bottom-right
        {0, 108, 1, 1},     // q 128: the floor
        {0, 128, 0, 4},     // q 148: the bottom row, a tile without attributes
        {-41, 108, 0, -1},  // x -1 wraps past the screen
        {280, 108, 0, -1},  // x 320
        {0, -21, 0, -1},    // y 39: the panel
        {0, 140, 0, -1},    // q 160: below the play area
    };
    for (const auto& c : cases) {
        const sim::Collision got = sim::collisionAt(simulation, c.dx, c.dy);
        EXPECT_EQ(got.attribute, c.attribute) << c.dx << "," << c.dy;
        EXPECT_EQ(got.tile, c.tile) << c.dx << "," << c.dy;
    }
}

TEST(CollisionAt, ARoomTheWorldLacksIsNotModelled) {
    const Fixture f;
    sim::Simulation simulation = f.simulation();
    simulation.state().room = 4;
    simulation.state().y = 100;
    try {
        sim::collisionAt(simulation, 0, 0);
        FAIL() << "no stop";
    } catch (const sim::NotModelled& stop) {
        EXPECT_STREQ(stop.what(), "collision lookup in room 4");
    }
    // Outside the play area there is no lookup.
    EXPECT_EQ(sim::collisionAt(simulation, 0, -80).tile, -1);
}

}  // namespace

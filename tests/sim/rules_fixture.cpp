/*
 * Builds the Play fixture. The constructor makes the requested number of empty rooms, numbered by
 * position, with the shared fixture tile attributes. The tile, row, column and object helpers edit
 * that world in place, and start() runs a new game over it.
 */
#include "rules_fixture.h"

namespace rules_test {

Play::Play(int rooms) {
    attributes = sim_test::fixtureAttributes();
    world.schema = 8;
    for (int i = 0; i < rooms; ++i) {
        world::Room r;
        r.id = i;
        world.rooms.push_back(r);
    }
    world.rules.newGame.room = 0;
}

void Play::tile(int room, int row, int column, std::uint16_t t) {
    world.rooms[static_cast<std::size_t>(room)]
        .tiles[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = t;
}

void Play::row(int room, int row, std::uint16_t t) {
    world.rooms[static_cast<std::size_t>(room)].tiles[static_cast<std::size_t>(row)].fill(t);
}

void Play::column(int room, int column, std::uint16_t t) {
    for (int r = 0; r < world::kRoomRows; ++r) tile(room, r, column, t);
}

int Play::object(int id, int room, int x, int y, int name) {
    world::Object o;
    o.id = id;
    o.room = room;
    o.x = x;
    o.y = y;
    // Each object gets its own graphic, in order of addition: the first gets 10, the second 11.
    o.graphic = 10 + static_cast<int>(world.objects.size());
    o.name = name;
    world.objects.push_back(o);
    return static_cast<int>(world.objects.size()) - 1;
}

sim::Simulation Play::start() const {
    sim::Simulation simulation(world, attributes, palette, blocks);
    simulation.newGame();
    return simulation;
}

}  // namespace rules_test

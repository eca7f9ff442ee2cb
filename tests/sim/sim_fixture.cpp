/*
 * Builds the in-memory world shared by the simulation tests, without the loader or the linker. It
 * holds four rooms, doors, objects, one actor, one lift with its stop table, a palette and a
 * hand-made script block set. Fields are written directly, so blocks.ok is set by hand because no
 * linking takes place.
 */
#include "sim_fixture.h"

namespace sim_test {

namespace {

// Each room gets an all-solid tile row 8 and a bottom row filled with 4 + number. Room 2's bottom
// row therefore holds tile 6, which lets tests tell the rooms apart by their tiles.
world::Room room(int number, const char* name) {
    world::Room r;
    r.id = number;
    r.name = name;
    r.tiles[8].fill(kSolid);
    r.tiles[9].fill(static_cast<std::uint16_t>(4 + number));
    return r;
}

world::Exit toRoom(int n) {
    return {world::Exit::Kind::room, n};
}
world::Exit toDoor(int n) {
    return {world::Exit::Kind::door, n};
}

}  // namespace

Fixture::Fixture() {
    attributes = fixtureAttributes();

    world.schema = 8;
    world.rooms = {room(0, "hall"), room(1, "yard"), room(2, "attic"), room(3, "cellar")};
    world.rooms[0].right = toRoom(1);
    world.rooms[1].left = toRoom(0);
    world.rooms[1].right = toDoor(0);
    world.doors = {{1, 40, -1}, {0, -1, 96}, {9, 0, 0}, {2, -1, -1}};
    world.rules.newGame = {0, 106, 144, 3};
    world.rules.doorTuneRooms = {2};

    world.objects = {
        {5, 0, 100, 160, 3, -1},
        {78, -1, 17, 300, 9, -1},
        {12, 1, 64, 120, 4, 0},
    };
    world.objectNames = {"A KEY"};

    world::Actor actor;
    actor.room = 3;
    actor.x = 50;
    actor.y = 60;
    actor.state = 3;
    actor.frame = 2;
    actor.anim = 1;
    actor.rangeA = 40;
    actor.rangeB = 90;
    actor.graphic = 0;
    actor.dir = 1;
    world.actors = {actor};

    world::Lift lift;
    lift.room = 1;
    lift.x = 120;
    lift.y = 100;
    lift.type = 0;
    lift.dir = 1;
    lift.wWords = 4;
    lift.h = 8;
    lift.state = 2;
    lift.width = 48;
    lift.top = -2;
    lift.startStop = 0;
    world.lifts = {lift};
    world.liftStops = {std::nullopt, world::LiftStop{100, 1}, world::LiftStop{60, 1}, std::nullopt};

    // The game palette: 16 colours with 63 as the largest component.
    for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<std::uint8_t>(i);
    palette[47] = 63;

    sim::ScriptEntity entity;
    entity.room = 3;
    entity.x8 = 10;
    entity.y8 = 12;
    entity.step = 3;
    entity.state = {4, 0, 7, 0, 0, 9};
    blocks.entities = {entity};
    // Only one label is known, and it maps to code position 12.
    blocks.codeLabels = {{"L_76D8", 12}};
    blocks.ok = true;
}

}  // namespace sim_test

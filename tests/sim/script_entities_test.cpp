#include <gtest/gtest.h>

#include <string>

#include "script_fixture.h"
#include "sim/interpreter.h"

namespace {

using script_test::fillerEntities;
using script_test::kinds;
using script_test::ScriptWorld;
using sim::GameState;
using enum sim::DrawKind;

// An entity of room 0 at pixel (x, y) with the given labels ("null" for none).
std::string entity(int x, int y, const std::string& step, const std::string& touch = "null",
                   const std::string& gfx = "null", int room = 0) {
    return R"({"room":)" + std::to_string(room) + R"(,"x":)" + std::to_string(x) + R"(,"y":)" +
           std::to_string(y) + R"(,"step":)" + step + R"(,"touch":)" + touch + R"(,"gfx":)" + gfx +
           "}";
}

// The room's threads as the step runs them, without the rest of the step.
sim::Simulation inRoom(const ScriptWorld& w) {
    sim::Simulation simulation = w.start();
    simulation.state().entity_room = simulation.state().room;
    return simulation;
}

TEST(EntityThreads, WaitSkipsTurnsAndTheThreadGoesOnAfterwards) {
    const ScriptWorld w(R"({"scripts":{"blocks":[{"kind":"code","label":"T","ops":[
        ["incvar"],["wait",3],["jmp","T"]]}]},
        "entities":[)" + entity(0, 0, R"("T")") +
                        "," + entity(0, 0, R"("T")", "null", "null", 1) + "]}");
    sim::Simulation simulation = inRoom(w);
    const GameState& s = simulation.state();
    std::vector<int> vars;
    for (int turn = 0; turn < 9; ++turn) {
        sim::runEntities(simulation);
        vars.push_back(s.entities[0].var);
    }
    EXPECT_EQ(vars, (std::vector<int>{1, 1, 1, 1, 2, 2, 2, 2, 3}));
    EXPECT_EQ(s.entities[1].var, 0);  // another room's entity does not run
}

TEST(EntityThreads, NothingRunsWhileABubbleIsOpenOrBeforeTheRoomEntry) {
    const ScriptWorld w(R"({"scripts":{"blocks":[
        {"kind":"gfx","label":"G","cols":1,"rows":1,"tiles":[920]},
        {"kind":"code","label":"T","ops":[["incvar"],["end"]]}]},
        "entities":[)" + entity(16, 40, R"("T")", "null", R"("G")") +
                        "]}");
    sim::Simulation simulation = inRoom(w);
    GameState& s = simulation.state();
    s.message_open = 1;
    sim::runEntities(simulation);
    EXPECT_EQ(s.entities[0].var, 0);
    EXPECT_EQ(kinds(simulation.takeDrawCommands()), (sim_test::Kinds{kDrawTile}));  // drawn

    s.message_open = 0;
    s.entity_room = 1;
    sim::runEntities(simulation);
    EXPECT_EQ(s.entities[0].var, 0);
    EXPECT_TRUE(simulation.takeDrawCommands().empty());
}

TEST(GraphicLists, DrawOnlyCellsThatChangedAndSkipTilesOutsideThePlayArea) {
    const ScriptWorld w(R"({"scripts":{"blocks":[
        {"kind":"gfx","label":"G","cols":2,"rows":2,"tiles":[920,100,930,940]},
        {"kind":"gfx","label":"H","cols":2,"rows":2,"tiles":[950,951,952,953]}]},
        "entities":[)" + entity(16, 40, "null", "null", R"("G")") +
                        "," + entity(304, 32, "null", "null", R"("H")") + "]}");
    sim::Simulation simulation = inRoom(w);
    GameState& s = simulation.state();
    s.back_page = 1;
    sim::runEntities(simulation);
    auto tiles = [&] {
        std::vector<std::array<std::int64_t, 3>> out;
        for (const auto& c : simulation.takeDrawCommands()) {
            EXPECT_EQ(c.kind, sim::kDrawTile);
            out.push_back({c.p1, c.p2, c.p3});
        }
        return out;
    };
    // H: its top row lies above the play area and its right column beyond column 38.
    EXPECT_EQ(tiles(), (std::vector<std::array<std::int64_t, 3>>{
                           {920, 2, 0}, {100, 4, 0}, {930, 2, 2}, {940, 4, 2}, {952, 38, 1}}));
    const auto& page = s.tile_cache[1];
    EXPECT_EQ(page[0][2], 920);
    EXPECT_EQ(page[1][3], 920);
    EXPECT_EQ(page[1][5], 0xFFFF);  // room tiles are remembered as unknown
    EXPECT_EQ(page[3][5], 940);
    EXPECT_EQ(s.tile_cache[0][0][2], 0);

    // Unchanged script tiles are skipped; tiles below 912 are drawn every time.
    sim::runEntities(simulation);
    EXPECT_EQ(tiles(), (std::vector<std::array<std::int64_t, 3>>{{100, 4, 0}}));
}

TEST(SharedThread, RunsWithEntity26AsItsContextInItsRooms) {
    const ScriptWorld w(R"({"scripts":{"blocks":[
        {"kind":"code","label":"L_76D8","ops":[["incvar"],["wait",1],["jmp","L_76D8"]]},
        {"kind":"code","label":"Own","ops":[["setflag",1],["end"]]}]},
        "rules":{"shared_thread_rooms":[0]},
        "entities":[)" + fillerEntities(26) +
                        "," + entity(0, 0, R"("Own")") + "]}");
    sim::Simulation simulation = w.start();
    const GameState& s = simulation.state();
    EXPECT_EQ(s.shared_ip, w.at("L_76D8"));
    // The first step runs the threads in both redraws of the room entry and in the player
    // update: run, wait, run.
    ASSERT_TRUE(sim::TickHalves::first(simulation, 0)) << simulation.stopReason();
    EXPECT_EQ(s.entities[26].var, 2);
    EXPECT_EQ(s.entities[26].wait, 1);
    EXPECT_EQ(s.entities[26].ip, -1);  // the context never runs as an entity
    EXPECT_EQ(s.flags[1], 0);
    EXPECT_EQ(s.shared_ip, w.at("L_76D8") + 2);
    ASSERT_TRUE(sim::TickHalves::first(simulation, 0));
    EXPECT_EQ(s.entities[26].var, 2);
    ASSERT_TRUE(sim::TickHalves::first(simulation, 0));
    EXPECT_EQ(s.entities[26].var, 3);

    // Outside its rooms it rests, and it goes on where it was when the player comes back.
    const std::int32_t position = s.shared_ip;
    simulation.state().room = 1;
    simulation.state().room_entry_pending = 1;
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(simulation.tick(0));
    EXPECT_EQ(s.shared_ip, position);
    EXPECT_EQ(s.entities[26].var, 3);
    simulation.state().room = 0;
    simulation.state().room_entry_pending = 1;
    ASSERT_TRUE(sim::TickHalves::first(simulation, 0));
    EXPECT_EQ(s.entities[26].var, 4);
}

TEST(SharedThread, ARoomOfItWithoutEntity26StopsTheSimulation) {
    const ScriptWorld w(R"({"scripts":{"blocks":[
        {"kind":"code","label":"L_76D8","ops":[["incvar"],["wait",1],["jmp","L_76D8"]]}]},
        "rules":{"shared_thread_rooms":[1, 0]},
        "entities":[)" + fillerEntities(26) +
                        "]}");
    sim::Simulation simulation = w.start();
    EXPECT_FALSE(sim::TickHalves::first(simulation, 0));
    EXPECT_EQ(simulation.stopReason(), "the shared thread's context entity");
}

TEST(TouchBoxes, RunFromTheStartWhileThePlayerIsInTheBox) {
    // Entity at (96, 144) with a box of 2 x 3 cells: the player's x 68 to 100 and y 122 to 163
    // reach into it.
    const ScriptWorld w(R"({"scripts":{"blocks":[
        {"kind":"touch","label":"B","dx":0,"dy":0,"w":2,"h":3},
        {"kind":"code","label":"BC","ops":[["incvar"],["wait",9],["incvar"],["end"]]}]},
        "entities":[)" + entity(96, 144, "null", R"("B")") +
                        "," + entity(96, 144, "null", R"("B")", "null", 1) + "]}");
    const struct {
        std::int16_t x, y;
        bool inside;
    } cases[] = {{68, 144, true}, {67, 144, false}, {100, 144, true}, {101, 144, false},
                 {90, 122, true}, {90, 121, false}, {90, 163, true},  {90, 164, false}};
    for (const auto& c : cases) {
        sim::Simulation simulation = inRoom(w);
        GameState& s = simulation.state();
        s.x = c.x;
        s.y = c.y;
        sim::runTouchBoxes(simulation);
        sim::runTouchBoxes(simulation);
        EXPECT_EQ(s.entities[0].var, c.inside ? 2 : 0) << c.x << ", " << c.y;
        EXPECT_EQ(s.entities[0].ip, -1);  // the touch script's position is not kept
        EXPECT_EQ(s.entities[1].var, 0);
    }
    sim::Simulation simulation = inRoom(w);
    GameState& s = simulation.state();
    s.x = 90;
    s.energy = 0;
    sim::runTouchBoxes(simulation);
    EXPECT_EQ(s.entities[0].var, 0);  // not without energy
}

// The fire press goes to a touch script that asks for it, unless an object is within reach.
TEST(TouchBoxes, AskFireTakesThePressOnlyWithNoObjectInReach) {
    const ScriptWorld w(R"({"scripts":{"blocks":[
        {"kind":"touch","label":"B","dx":0,"dy":0,"w":4,"h":3},
        {"kind":"code","label":"BC","ops":[["ask_fire"],["setflag",5],["end"]]}]},
        "objects":[{"id":3,"room":null,"name":null},{"id":4,"room":1,"x":112,"y":150,"name":0}],
        "object_names":["A LAMP"],
        "entities":[)" + entity(96, 144, "null", R"("B")") +
                        "]}");
    sim::Simulation simulation = w.start();
    GameState& s = simulation.state();
    s.objects[0].room = 0xFE;
    s.inventory = {0, -1, -1};
    ASSERT_TRUE(simulation.tick(0));
    EXPECT_EQ(s.flags[5], 0);

    ASSERT_TRUE(simulation.tick(0x10));
    EXPECT_EQ(s.flags[5], 1);
    EXPECT_EQ(s.inventory, (std::array<std::int32_t, 3>{0, -1, -1}));  // no drop step
    ASSERT_TRUE(simulation.tick(0x10));                                // held: no new press
    EXPECT_EQ(s.inventory, (std::array<std::int32_t, 3>{0, -1, -1}));

    s.flags[5] = 0;
    s.objects[1].room = 0;
    ASSERT_TRUE(simulation.tick(0));
    (void)simulation.takeDrawCommands();
    ASSERT_TRUE(simulation.tick(0x10)) << simulation.stopReason();
    EXPECT_EQ(s.flags[5], 0);
    EXPECT_EQ(s.inventory, (std::array<std::int32_t, 3>{1, 0, -1}));  // picked up
    EXPECT_EQ(s.objects[1].room, 0xFE);
    bool named = false;
    for (const auto& c : simulation.takeDrawCommands()) named |= c.text == "A LAMP";
    EXPECT_TRUE(named);
}

TEST(TouchBoxes, ATeleportIsEnteredByTheNextStep) {
    const ScriptWorld w(R"({"scripts":{"blocks":[
        {"kind":"touch","label":"B","dx":0,"dy":0,"w":4,"h":3},
        {"kind":"code","label":"BC","ops":[["teleport",129,40,-1,255],["end"]]}]},
        "entities":[)" + entity(96, 144, "null", R"("B")") +
                        "]}");
    sim::Simulation simulation = w.start();
    GameState& s = simulation.state();
    ASSERT_TRUE(simulation.tick(0));
    EXPECT_EQ(s.room, 1);
    EXPECT_EQ(s.entity_room, 0);
    EXPECT_EQ(s.room_entry_pending, 1);
    (void)simulation.takeDrawCommands();
    ASSERT_TRUE(sim::TickHalves::first(simulation, 0));
    EXPECT_EQ(s.entity_room, 1);
    EXPECT_EQ(s.x, 40);
    EXPECT_EQ(kinds(simulation.takeDrawCommands()),
              (sim_test::Kinds{kDrawRoom, kDrawObjects, kDrawPanel, kDrawFlip, kDrawRoom,
                               kDrawObjects, kDrawPanel, kDrawEnergy, kDrawFlip}));
}

// The entities of several rooms interleaved: a pass takes those of the entity room in World order,
// and goes on with them when a touch script moves the player to another room halfway.
TEST(TouchBoxes, APassTakesTheEntityRoomsEntitiesInOrderThroughATeleport) {
    const ScriptWorld w(R"({"scripts":{"blocks":[
        {"kind":"gfx","label":"G","cols":1,"rows":1,"tiles":[920]},
        {"kind":"touch","label":"Away","dx":0,"dy":0,"w":4,"h":3},
        {"kind":"code","label":"AwayC","ops":[["teleport",129,-1,-1,255],["end"]]},
        {"kind":"touch","label":"One","dx":0,"dy":0,"w":4,"h":3},
        {"kind":"code","label":"OneC","ops":[["setflag",1],["end"]]},
        {"kind":"touch","label":"Seven","dx":0,"dy":0,"w":4,"h":3},
        {"kind":"code","label":"SevenC","ops":[["setflag",7],["end"]]}]},
        "entities":[)" + entity(16, 40, "null", "null", R"("G")") +
                        "," + entity(96, 144, "null", R"("One")", R"("G")", 1) + "," +
                        entity(96, 144, "null", R"("Away")") + "," +
                        entity(96, 144, "null", R"("One")", "null", 2) + "," +
                        entity(96, 144, "null", R"("Seven")", R"("G")") + "]}");
    sim::Simulation simulation = inRoom(w);
    GameState& s = simulation.state();
    sim::runEntities(simulation);
    std::vector<std::int64_t> columns;
    for (const auto& c : simulation.takeDrawCommands()) columns.push_back(c.p2);
    EXPECT_EQ(columns, (std::vector<std::int64_t>{2, 12}));

    s.x = 90;
    s.y = 144;
    sim::runTouchBoxes(simulation);
    EXPECT_EQ(s.room, 1);
    EXPECT_EQ(s.flags[7], 1);  // after the teleport, still of the entity room
    EXPECT_EQ(s.flags[1], 0);  // the new room's entities wait for the room entry
}

TEST(EntityThreads, ScriptFaultsStopTheStep) {
    const struct {
        const char* ops;
        const char* reason;
    } cases[] = {
        {R"(["setvar",1])", "a script ran past the end of its code block"},
        // A redraw from a thread runs the room's threads again, from where they were.
        {R"(["native","redraw"],["end"])", "scripts nested too deeply through redraws"},
        {R"(["teleport",9,0,0,0],["say",4,"HELLO"],["end"])", "room 9"},
        // Speaking without end: every bubble counts as much as a hundred instructions.
        {R"(["label","A"],["say",4,"HI"],["jmp","A"])", "a script ran too long without returning"},
    };
    for (const auto& c : cases) {
        const ScriptWorld w(R"({"scripts":{"blocks":[{"kind":"code","label":"T","ops":[)" +
                            std::string(c.ops) + "]}]},\"entities\":[" + entity(0, 0, R"("T")") +
                            "]}");
        sim::Simulation simulation = w.start();
        EXPECT_FALSE(sim::TickHalves::first(simulation, 0));
        EXPECT_EQ(simulation.stopReason(), c.reason) << c.ops;
        EXPECT_EQ(simulation.scriptRun().depth, 0);
        EXPECT_FALSE(sim::TickHalves::first(simulation, 0));
    }
}

}  // namespace

/*
 * Runs scripts through the interpreter from small JSON worlds. ScriptWorld parses the blocks and
 * entities, and w.at gives the position of a label. run executes a thread from a label and returns
 * where it stopped, which the tests compare as w.at(label) plus an op count. The tests cover the
 * effects of single ops on the entity record, flags, score, accumulator, objects, input and draw
 * commands. They also cover the faults that throw NotModelled, whose message stopOf returns.
 */
#include <gtest/gtest.h>

#include <string>

#include "script_fixture.h"
#include "sim/interpreter.h"

namespace {

using script_test::kinds;
using script_test::run;
using script_test::ScriptWorld;
using sim::GameState;
using sim::NotModelled;
using enum sim::DrawKind;

// One code block per case, run with the record of an entity in a room the player never enters.
std::string code(const std::string& ops, const std::string& more = "") {
    // The entity sits in room 2, and more, when given, is spliced in as further top-level keys
    // such as the object list.
    return R"({"scripts":{"blocks":[{"kind":"code","label":"L","ops":[)" + ops + R"(]}]},
              "entities":[{"room":2,"step":null,"touch":null,"gfx":null}])" +
           (more.empty() ? "" : "," + more) + "}";
}

// Returns the NotModelled message of a run, or an empty string when the run finishes without a
// stop.
std::string stopOf(const ScriptWorld& w, sim::Simulation& simulation, const std::string& label) {
    try {
        run(w, simulation, label);
    } catch (const NotModelled& stop) {
        return stop.what();
    }
    return {};
}

TEST(Interpreter, VariablesFlagsAndScore) {
    const ScriptWorld w(code(R"(["setvar",7],["incvar"],["jeqvar",8,"yes"],["setflag",1],["end"],
        ["label","yes"],["setflag",300],["clrflag",2],["jflag",44,"flagged"],["end"],
        ["label","flagged"],["score"],["score"],["end"])"));
    sim::Simulation simulation = w.start();
    GameState& s = simulation.state();
    s.flags[2] = 1;
    s.score = 255;
    // var goes from 7 to 8, so jeqvar 8 jumps to yes. Flag 300 lands on 44, clrflag clears flag 2,
    // and jflag 44 jumps to flagged. The two score ops then take 255 to 3 in 8 bits (255 + 4 -
    // 256), redraw_score counts the two of them, and the run returns one past the final end.
    EXPECT_EQ(run(w, simulation, "L"), w.at("flagged") + 3);
    EXPECT_EQ(s.entities[0].var, 8);
    EXPECT_EQ(s.flags[44], 1);  // flag numbers are taken modulo 256
    EXPECT_EQ(s.flags[1], 0);
    EXPECT_EQ(s.flags[2], 0);
    EXPECT_EQ(s.score, 3);  // 8 bits
    EXPECT_EQ(s.redraw_score, 2);
}

TEST(Interpreter, JeqvarComparesTheFullOperand) {
    const ScriptWorld w(code(R"(["setvar",256],["jeqvar",256,"yes"],["end"],["label","yes"],
        ["end"])"));
    sim::Simulation simulation = w.start();
    // setvar 256 leaves var at 0, so jeqvar compares 0 with 256 and falls through to the end at
    // L+2.
    EXPECT_EQ(run(w, simulation, "L"), w.at("L") + 3);  // var 0 is not 256
    EXPECT_EQ(simulation.state().entities[0].var, 0);
}

TEST(Interpreter, RndMasksTheNextRandomByteAndAddsOn8Bits) {
    // From the new-game generator the bytes are 240, 189, 92.
    const ScriptWorld w(code(R"(["rnd",15,3],["setvar",0],["end"],["label","B"],["rnd",255,20],
        ["end"],["label","C"],["rnd",0,9],["end"])"));
    sim::Simulation simulation = w.start();
    GameState& s = simulation.state();
    run(w, simulation, "L");
    EXPECT_EQ(s.script_acc, 3);  // (240 & 15) + 3
    run(w, simulation, "B");
    EXPECT_EQ(s.script_acc, (189 + 20) & 0xFF);
    run(w, simulation, "C");
    // A mask of 0 leaves only the addend, 9. Three rnd ops have taken three bytes, which leaves 92
    // as the last state byte.
    EXPECT_EQ(s.script_acc, 9);
    EXPECT_EQ(s.rng[2], 92);
}

TEST(Interpreter, JgeJumpsUpToItsOperand) {
    const ScriptWorld w(code(R"(["jge",5,"jumped"],["end"],["label","jumped"],["end"])"));
    for (int acc = 0; acc <= 8; ++acc) {
        sim::Simulation simulation = w.start();
        simulation.state().script_acc = static_cast<std::uint8_t>(acc);
        // The jump is taken for every accumulator up to and including 5. From 6 on, the run falls
        // through to the end at L+1 and returns L+2.
        const std::int32_t expected = acc <= 5 ? w.at("jumped") + 1 : w.at("L") + 2;
        EXPECT_EQ(run(w, simulation, "L"), expected) << "accumulator " << acc;
    }
}

TEST(Interpreter, WaitSetsTheCountAndEndsTheTurn) {
    const ScriptWorld w(code(R"(["wait",3],["incvar"],["wait",255],["incvar"],["end"])"));
    sim::Simulation simulation = w.start();
    GameState& s = simulation.state();
    s.script_acc = 9;
    // wait returns the position right after itself, L+1, where the next turn resumes.
    EXPECT_EQ(run(w, simulation, "L"), w.at("L") + 1);
    EXPECT_EQ(s.entities[0].wait, 3);
    // Resuming there runs incvar, then wait 255 stores the accumulator 9 as the count and ends the
    // turn at L+3.
    EXPECT_EQ(sim::runThread(simulation, s.entities[0], w.at("L") + 1), w.at("L") + 3);
    EXPECT_EQ(s.entities[0].wait, 9);  // 255 takes the accumulator
    EXPECT_EQ(s.entities[0].var, 1);
}

TEST(Interpreter, LoopRunsItsBodyTheGivenNumberOfTimes) {
    const struct {
        int count;
        int acc;
        int passes;
    } cases[] = {{3, 0, 3}, {1, 0, 1}, {255, 5, 5}, {255, 1, 1}, {0, 0, 256}};
    for (const auto& c : cases) {
        const ScriptWorld w(code(R"(["loop",)" + std::to_string(c.count) +
                                 R"(],["incvar"],["incvar"],["endloop"],["end"])"));
        sim::Simulation simulation = w.start();
        GameState& s = simulation.state();
        s.script_acc = static_cast<std::uint8_t>(c.acc);
        // Count 255 runs the body as many times as the accumulator says, and 0 runs it 256 times,
        // so var ends at 2 × 256 & 0xFF = 0. Afterwards loop_count is back at 0 and loop_start
        // still points at the first body op, L+1.
        EXPECT_EQ(run(w, simulation, "L"), w.at("L") + 5);
        EXPECT_EQ(s.entities[0].var, (2 * c.passes) & 0xFF) << "loop " << c.count;
        EXPECT_EQ(s.entities[0].loop_count, 0);
        EXPECT_EQ(s.entities[0].loop_start, w.at("L") + 1);
    }
}

TEST(Interpreter, JumpsGotoSetwAndSetscript) {
    const ScriptWorld w(R"({"scripts":{"blocks":[
        {"kind":"gfx","label":"G0","cols":1,"rows":1,"tiles":[920]},
        {"kind":"gfx","label":"G1","cols":1,"rows":1,"tiles":[921]},
        {"kind":"code","label":"L","ops":[["jmp","A"],["setvar",1],["label","A"],["goto","B"],
            ["setvar",2],["label","B"],["setw","G1"],["setscript","Other"],["end"]]},
        {"kind":"code","label":"Other","ops":[["end"]]}]},
        "entities":[{"room":2,"step":null,"touch":null,"gfx":"G0","state":[4]}]})");
    sim::Simulation simulation = w.start();
    const sim::EntityState& e = simulation.state().entities[0];
    // The entity starts with the index of its gfx block, 0 for G0, and with its state list [4] as
    // the wait count.
    EXPECT_EQ(e.gfx, 0);
    EXPECT_EQ(e.wait, 4);
    // Both jmp and goto skip their setvar, and setw switches gfx to the index of G1. After
    // setscript the entity ends with ip at Other and wait 0.
    EXPECT_EQ(run(w, simulation, "L"), w.at("Other"));  // the end after setscript
    EXPECT_EQ(e.var, 0);
    EXPECT_EQ(e.gfx, 1);
    EXPECT_EQ(e.ip, w.at("Other"));
    EXPECT_EQ(e.wait, 0);
}

TEST(Interpreter, YieldEndAndStopReturnTheirPositions) {
    const ScriptWorld w(code(R"(["yield"],["label","E"],["end"],["label","S"],["stop"])"));
    sim::Simulation simulation = w.start();
    EXPECT_EQ(run(w, simulation, "L"), w.at("L"));  // stays on the yield
    EXPECT_EQ(run(w, simulation, "E"), w.at("E") + 1);
    EXPECT_EQ(run(w, simulation, "S"), -1);
}

TEST(Interpreter, ObjectsJcarriedDestroyAndPlace) {
    const ScriptWorld w(code(R"(["jcarried",1,"held"],["end"],["label","held"],["end"],
            ["label","D"],["destroy",2],["end"],
            ["label","DBad"],["destroy",7],["end"],
            ["label","P254"],["place",0,254],["end"],
            ["label","PHere"],["place",0,255],["end"],
            ["label","P2"],["place",0,2],["end"],
            ["label","Bad"],["jcarried",3,"held"],["end"])",
                             R"("objects":[{"id":7,"room":1,"x":16,"y":80,"name":null},
                          {"id":9,"room":null,"name":null},
                          {"id":5,"room":1,"x":16,"y":80,"name":null}])"));
    sim::Simulation simulation = w.start();
    GameState& s = simulation.state();
    // Object 1 starts with no room, so jcarried falls through to the end at L+1; once its room is
    // 0xFE, the held state, the jump is taken.
    EXPECT_EQ(run(w, simulation, "L"), w.at("L") + 2);
    s.objects[1].room = 0xFE;
    EXPECT_EQ(run(w, simulation, "L"), w.at("held") + 1);

    // "destroy" 2 clears the first slot whose object has id 2 and takes object number 2 out of
    // play, without drawing.
    s.objects[1].id = 2;
    s.inventory = {0, 1, 2};
    (void)simulation.takeDrawCommands();
    run(w, simulation, "D");
    // Slot 1 held object 1, whose id is now 2, so only that slot is cleared. Object number 2
    // leaves play with room 0xFF, and object 1 stays held.
    EXPECT_EQ(s.inventory, (std::array<std::int32_t, 3>{0, -1, 2}));
    EXPECT_EQ(s.objects[2].room, 0xFF);
    EXPECT_EQ(s.objects[1].room, 0xFE);
    EXPECT_TRUE(simulation.takeDrawCommands().empty());
    // The world has three objects, so object number 7 stops the run.
    EXPECT_EQ(stopOf(w, simulation, "DBad"), "object 7");

    // Into the held state: no redraw, and not into the inventory.
    s.inventory = {-1, -1, -1};
    run(w, simulation, "P254");
    EXPECT_EQ(s.objects[0].room, 0xFE);
    EXPECT_EQ(s.inventory, (std::array<std::int32_t, 3>{-1, -1, -1}));
    EXPECT_TRUE(simulation.takeDrawCommands().empty());

    // Bit 7 (255 as well): the current room; with a full redraw of both pages.
    s.room = 0;
    run(w, simulation, "PHere");
    EXPECT_EQ(s.objects[0].room, 0);
    EXPECT_EQ(kinds(simulation.takeDrawCommands()),
              (sim_test::Kinds{kDrawRoom, kDrawObjects, kDrawPanel, kDrawFlip, kDrawRoom,
                               kDrawObjects, kDrawPanel}));
    run(w, simulation, "P2");
    EXPECT_EQ(s.objects[0].room, 2);
    // jcarried with object number 3, one past the three objects, stops in the same way.
    EXPECT_EQ(stopOf(w, simulation, "Bad"), "object 3");
}

TEST(Interpreter, AskFireWaitsForAPressAndLeavesFireToAPickUp) {
    const ScriptWorld w(code(R"(["ask_fire"],["setflag",7],["end"])",
                             R"("objects":[{"id":3,"room":1,"x":120,"y":150,"name":null}])"));
    sim::Simulation simulation = w.start();
    GameState& s = simulation.state();
    s.room = 0;
    s.x = 106;
    s.y = 144;
    s.input = {0, 0xFF};
    EXPECT_EQ(run(w, simulation, "L"), w.at("L") + 1);  // no press: the turn ends
    EXPECT_EQ(s.flags[7], 0);

    s.input = {0x11, 0xFF};
    // Bit 0x10 is the press: ask_fire clears it in input[0] and input[1], leaving 0x01 and 0xEF,
    // and the run continues to the end at L+3.
    EXPECT_EQ(run(w, simulation, "L"), w.at("L") + 3);
    EXPECT_EQ(s.flags[7], 1);
    EXPECT_EQ(s.input[0], 0x01);  // the press is consumed and must be released again
    EXPECT_EQ(s.input[1], 0xEF);

    // An object within reach, whether the pick-up would take it or not, keeps fire for it.
    s.flags[7] = 0;
    s.objects[0].room = 0;
    s.input = {0x10, 0xFF};
    // The player at (106, 144) and the object at (120, 150), both in room 0, count as within
    // reach. So ask_fire leaves the press in input[0] and ends the turn.
    EXPECT_EQ(run(w, simulation, "L"), w.at("L") + 1);
    EXPECT_EQ(s.flags[7], 0);
    EXPECT_EQ(s.input[0], 0x10);
    s.objects[0].id = 78;  // scenery is never in reach
    EXPECT_EQ(run(w, simulation, "L"), w.at("L") + 3);
}

TEST(Interpreter, NativesSetTheAccumulatorOrEndTheTurn) {
    const ScriptWorld w(code(R"(["native","state_minus_9"],["native_end","no_lives"],
        ["setvar",1],["end"])"));
    sim::Simulation simulation = w.start();
    GameState& s = simulation.state();
    s.pstate = 12;
    EXPECT_EQ(run(w, simulation, "L"), w.at("L") + 2);
    // state_minus_9 stores pstate - 9 = 12 - 9 = 3 in the accumulator and the run goes on.
    // no_lives sets lives to 0 and ends the turn at L+2, before setvar.
    EXPECT_EQ(s.script_acc, 3);
    EXPECT_EQ(s.lives, 0);
    EXPECT_EQ(s.entities[0].var, 0);
}

TEST(Interpreter, FaultsStopTheSimulation) {
    const ScriptWorld w(code(R"(["setvar",1],["label","Loop"],["endloop"],["label","Spin"],
        ["jmp","Spin"],["label","Past"],["setvar",2])"));
    sim::Simulation simulation = w.start();
    EXPECT_EQ(stopOf(w, simulation, "Past"), "a script ran past the end of its code block");
    // The run from Past executes setvar 2 and then falls off the block, since no end follows it.
    EXPECT_EQ(simulation.state().entities[0].var, 2);
    // A loop end without its loop jumps to the start a new game gives: none.
    EXPECT_EQ(stopOf(w, simulation, "Loop"), "a script jumped outside its code");
    // A jump onto itself would have hung the DOS game.
    EXPECT_EQ(stopOf(w, simulation, "Spin"), "a script ran too long without returning");
    // After each stop the nesting depth of the script run is back at 0 for the next run.
    EXPECT_EQ(simulation.scriptRun().depth, 0);
}

TEST(Interpreter, SayPlacesTheBubbleOverThePlayer) {
    const ScriptWorld w(code(R"(["say",4,"ABCDEFGHIJ"],["end"],
        ["label","Long"],["say",4,"ABCDEFGHIJKLMNOPQRST"],["end"],
        ["label","Two"],["say",4,"ABC\nDE"],["end"])"));
    const struct {
        const char* label;
        std::int16_t x, y;
        std::int32_t left, top;
        std::uint32_t tail;
    } cases[] = {
        {"L", 160, 144, 19, 15, 24},            // the box right of the tail
        {"Long", 280, 144, 18, 15, 34 | 0x80},  // too long: moved to the left
        {"Two", 160, 144, 19, 14, 24},          // one row higher for the second line
        {"L", 160, 16, 19, 0, 24},              // not above the screen
    };
    for (const auto& c : cases) {
        sim::Simulation simulation = w.start();
        GameState& s = simulation.state();
        s.x = c.x;
        s.y = c.y;
        s.input = {0x10, 0xEF};
        run(w, simulation, c.label);
        const auto commands = simulation.takeDrawCommands();
        // Each say draws the bubble over a composed frame and flips. It then issues two plain
        // redraws with a flip between them, neither including the bubble.
        ASSERT_EQ(kinds(commands),
                  (sim_test::Kinds{kDrawRoom, kDrawObjects, kDrawPanel, kDrawBubble, kDrawFlip,
                                   kDrawRoom, kDrawObjects, kDrawPanel, kDrawFlip, kDrawRoom,
                                   kDrawObjects, kDrawPanel}));
        const sim::DrawCommand& bubble = commands[3];
        EXPECT_EQ(bubble.p1, c.left) << c.label << " at x " << c.x;
        EXPECT_EQ(bubble.p2, c.top) << c.label << " at y " << c.y;
        EXPECT_EQ(bubble.p3, c.tail) << c.label << " at x " << c.x;
        // The bubble's snapshot records message_open 1 while the message is shown, and the state
        // has 0 again once say returns.
        ASSERT_TRUE(bubble.snapshot);
        EXPECT_EQ(bubble.snapshot->message_open, 1);
        EXPECT_EQ(s.message_open, 0);
        EXPECT_EQ(s.input[0], 0);  // fire is consumed and armed again
        EXPECT_EQ(s.input[1], 0xFF);
    }
}

// Conversations: "template" sets a place and runs the sequence at L_756D, whose first "say_at"
// takes the template's place and the next three sit two cells up and left.
TEST(Interpreter, TemplateMovesTheConversationBubbles) {
    const ScriptWorld w(code(R"(["template",2565,3],["end"],
        ["label","L_756D"],["say_at",1,1,1,"A"],["say_at",1,1,1,"B"],["say_at",1,1,1,"C"],
        ["say_at",1,1,1,"D"],["say_at",30,6,2,"E"],["end"],
        ["label","Plain"],["say_at",30,6,2,"F"],["end"])"));
    sim::Simulation simulation = w.start();
    GameState& s = simulation.state();
    run(w, simulation, "Plain");
    auto bubbles = [&] {
        std::vector<std::array<std::int64_t, 3>> out;
        for (const auto& c : simulation.takeDrawCommands()) {
            if (c.kind == sim::kDrawBubble) out.push_back({c.p1, c.p2, c.p3});
        }
        return out;
    };
    // Outside a conversation, say_at draws at its own cells, (30, 6), with tail 32.
    EXPECT_EQ(bubbles(), (std::vector<std::array<std::int64_t, 3>>{{30, 6, 32}}));

    // 2565 is 10 × 256 + 5, matching the 5 and 10 the template then holds with the count 3. The
    // run ends after the end op that follows the five say_at ops, at L_756D + 6.
    EXPECT_EQ(run(w, simulation, "L"), w.at("L_756D") + 6);
    EXPECT_EQ(s.template_, (sim::Template{1, 5, 10, 3}));
    // The first say_at takes the template's (5, 10), and the next three sit two cells up and left
    // at (3, 8). The fifth keeps its own (30, 6), so the (1, 1) cells of the first four are never
    // used.
    EXPECT_EQ(bubbles(), (std::vector<std::array<std::int64_t, 3>>{
                             {5, 10, 8}, {3, 8, 8}, {3, 8, 8}, {3, 8, 8}, {30, 6, 32}}));
}

TEST(Interpreter, TemplateWithoutItsSequenceStops) {
    const ScriptWorld w(code(R"(["template",1,1],["end"])"));
    sim::Simulation simulation = w.start();
    EXPECT_EQ(stopOf(w, simulation, "L"), "template: no conversation sequence L_756D");
}

TEST(Interpreter, TeleportFadesOutAndKeepsTheStateBefore) {
    const ScriptWorld w(code(R"(["teleport",1,40,-1,5],["setvar",9],["end"],
        ["label","NoFade"],["teleport",130,-1,96,133],["end"])"));
    sim::Simulation simulation = w.start();
    GameState& s = simulation.state();
    s.palette_current.fill(30);
    s.palette_target.fill(30);
    s.room = 0;
    s.x = 106;
    s.y = 144;
    s.tune = 7;
    // The teleport ends the turn at L+1, so setvar 9 never runs. A y of -1 keeps the current y
    // 144, and the new tune 5 is taken.
    EXPECT_EQ(run(w, simulation, "L"), w.at("L") + 1);
    EXPECT_EQ(s.room, 1);
    EXPECT_EQ(s.x, 40);
    EXPECT_EQ(s.y, 144);
    EXPECT_EQ(s.tune, 5);
    EXPECT_EQ(s.entities[0].var, 0);
    EXPECT_EQ(s.palette_current, sim::PaletteBytes{});
    EXPECT_EQ(s.palette_target, sim::PaletteBytes{});
    auto commands = simulation.takeDrawCommands();
    // The fade leaves both palettes zeroed. A single snapshot command carries the state from
    // before the jump: room 0 with palette bytes of 30.
    ASSERT_EQ(kinds(commands), (sim_test::Kinds{kDrawSnapshot}));
    ASSERT_TRUE(commands[0].snapshot);
    EXPECT_EQ(commands[0].snapshot->room, 0);
    EXPECT_EQ(commands[0].snapshot->palette_current[0], 30);

    // Bit 7 of the room byte: no fade and no snapshot; bit 7 of the tune byte keeps the tune.
    s.palette_current.fill(30);
    s.palette_target.fill(30);
    EXPECT_EQ(run(w, simulation, "NoFade"), w.at("NoFade") + 1);
    // Room 130 is 128 + 2, so bit 7 is set over room 2, and tune 133 is bit 7 over 5; an x of -1
    // keeps the current 40.
    EXPECT_EQ(s.room, 2);
    EXPECT_EQ(s.x, 40);
    EXPECT_EQ(s.y, 96);
    EXPECT_EQ(s.tune, 5);
    EXPECT_EQ(s.palette_current[0], 30);
    EXPECT_TRUE(simulation.takeDrawCommands().empty());

    // With fading switched off no fade is wanted either.
    s.fade_enabled = 0;
    run(w, simulation, "L");
    EXPECT_TRUE(simulation.takeDrawCommands().empty());
    EXPECT_EQ(s.palette_current[0], 30);
}

}  // namespace

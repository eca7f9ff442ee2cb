/*
 * Tests the object rules behind the fire button. These cover picking objects up, moving them
 * through the three inventory slots and dropping them, the fire puzzle, the fixed rules of objects
 * 44 and 30, reach, and the win check. Each case builds a Room and calls ready() to get past the
 * first tick's room entry. It then calls fireHandling directly through fire(), which returns only
 * the draw commands that press produced. Inventory slots hold object indices, with -1 for an empty
 * slot; a held object has the room value kHeld.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules_fixture.h"
#include "sim/objects.h"

namespace {

using rules_test::kinds;
using rules_test::kSolid;
using rules_test::Play;

// Room 0 with a floor; the player stands at (106, 144). An object at (112, 160) lies within reach.
struct Room : Play {
    Room() {
        row(0, 8, kSolid);
        world.objectNames = {"A KEY", "A LAMP"};
        // The fire puzzle and object 44 look up their bubble texts by these keys.
        world.bubbles = {
            {"fire_puzzle", "IT BURNS"}, {"object_2C_a", "A STORY"}, {"object_2C_b", "THE END"}};
    }
};

// After the room entry, with the commands taken.
sim::Simulation ready(const Play& play) {
    sim::Simulation sim = play.start();
    // The first tick runs the pending room entry. Its draw commands are thrown away so that later
    // results hold only what the tests cause.
    EXPECT_TRUE(sim.tick(0));
    sim.takeDrawCommands();
    return sim;
}

// One fire press handled by the post-step's fire handling.
std::vector<sim::DrawCommand> fire(sim::Simulation& sim) {
    // No tick runs here, so the player does not move between presses, and input[1] keeps whatever
    // armed state the handling leaves.
    sim.state().input[0] = sim::kInputFire;
    sim::fireHandling(sim);
    return sim.takeDrawCommands();
}

std::vector<std::string> bubbles(const std::vector<sim::DrawCommand>& commands) {
    std::vector<std::string> texts;
    for (const auto& c : commands) {
        if (c.kind == sim::kDrawBubble) texts.push_back(c.text);
    }
    return texts;
}

void hold(sim::GameState& s, std::initializer_list<int> objects) {
    // Only the object's room changes; callers fill the inventory slots themselves.
    for (int i : objects) s.objects[static_cast<std::size_t>(i)].room = sim::kHeld;
}

TEST(PickUp, TheFirstPickUpShowsTheNameAndScoresOnce) {
    Room play;
    // The fifth argument selects the name shown: 1 gives "A LAMP" here, and 0 gives "A KEY" for
    // object 44 further down.
    play.object(5, 0, 112, 160, 1);
    sim::Simulation sim = ready(play);
    sim::GameState& s = sim.state();

    auto commands = fire(sim);
    EXPECT_EQ(bubbles(commands), (std::vector<std::string>{"A LAMP"}));
    EXPECT_EQ(s.score, 1);
    EXPECT_EQ(s.redraw_score, 0);  // asked for, then served by the full redraw's panel
    EXPECT_EQ(s.objects[0].room, sim::kHeld);
    EXPECT_EQ(s.objects[0].picked, 1);
    // A newly taken object goes into slot 0.
    EXPECT_EQ(s.inventory, (std::array<std::int32_t, 3>{0, -1, -1}));
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.back().kind, sim::kDrawInventory);
    EXPECT_EQ(commands.back().items[0].graphic, 10);
    EXPECT_EQ(commands.back().items[1].graphic, -1);

    // Fire away from objects moves the object one slot on per press; the third press drops it.
    fire(sim);
    EXPECT_EQ(s.inventory, (std::array<std::int32_t, 3>{-1, 0, -1}));
    fire(sim);
    EXPECT_EQ(s.inventory, (std::array<std::int32_t, 3>{-1, -1, 0}));
    EXPECT_EQ(s.objects[0].room, sim::kHeld);
    commands = fire(sim);
    EXPECT_EQ(s.inventory, (std::array<std::int32_t, 3>{-1, -1, -1}));
    // The drop writes y as the player's 144 plus 8, which is 152, and x8 15, the same column the
    // Drop cases check. picked stays 1.
    EXPECT_EQ(s.objects[0], (sim::ObjectRecord{0, 15, 152, 10, 1, 5}));
    EXPECT_EQ(kinds(commands).back(), sim::kDrawInventory);
    // Because picked is already 1, taking the object again neither shows its name nor scores, so
    // the score stays at 1.
    EXPECT_TRUE(fire(sim).size() > 0);  // picked up again at its new spot
    EXPECT_EQ(s.inventory[0], 0);
    EXPECT_EQ(s.score, 1);

    // Nothing held and nothing near: nothing happens at all.
    Room empty;
    sim::Simulation idle = ready(empty);
    EXPECT_TRUE(fire(idle).empty());
}

TEST(PickUp, HoldingFireDoesNotRepeat) {
    Room play;
    play.object(5, 0, 112, 160);
    sim::Simulation sim = ready(play);
    sim::GameState& s = sim.state();
    s.objects[0].picked = 1;  // no name bubble, which would re-arm fire
    // These are whole ticks, unlike fire(), so the armed state in input[1] carries over from one
    // step to the next.
    const auto tick = [&](sim::InputStep input) { ASSERT_TRUE(sim.tick(input)); };
    tick(sim::kInputFire);
    EXPECT_EQ(s.inventory, (std::array<std::int32_t, 3>{0, -1, -1}));
    for (int i = 0; i < 3; ++i) tick(sim::kInputFire);
    EXPECT_EQ(s.inventory, (std::array<std::int32_t, 3>{0, -1, -1}));
    // A step without fire re-arms the press, so the next fire moves the object one slot on.
    tick(0);
    tick(sim::kInputFire);
    EXPECT_EQ(s.inventory, (std::array<std::int32_t, 3>{-1, 0, -1}));
}

TEST(PickUp, AFullInventoryPutsTheOldestDownWhereTheNewOneLay) {
    Room play;
    for (int i = 0; i < 3; ++i) play.object(i, -1, 0, 0);
    play.object(3, 0, 112, 160);
    sim::Simulation sim = ready(play);
    sim::GameState& s = sim.state();
    // Slot 0 holds the newest object and slot 2 the oldest, here object 0.
    hold(s, {0, 1, 2});
    s.inventory = {2, 1, 0};
    s.objects[3].picked = 1;
    const auto commands = fire(sim);
    // Object 3 enters slot 0 and the others shift down. Object 0 falls out of slot 2 and is put
    // where object 3 lay: x8 14 is 112 / 8, and y is 160.
    EXPECT_EQ(s.inventory, (std::array<std::int32_t, 3>{3, 2, 1}));
    EXPECT_EQ(s.objects[3].room, sim::kHeld);
    EXPECT_EQ(s.objects[0].room, 0);
    EXPECT_EQ(s.objects[0].x8, 14);
    EXPECT_EQ(s.objects[0].y, 160);
    EXPECT_EQ(commands.back().kind, sim::kDrawInventory);
    EXPECT_EQ(commands.back().items[2].graphic, 11);
}

TEST(Drop, RefusedOverScriptGraphicsAndAtTheBottomOfThePlayArea) {
    struct Case {
        int y;    // player y; the object goes to y + 8
        int row;  // cache cell row changed (column 15), -1 none
        std::uint16_t value;
        bool allowed;
    };
    // Each case sets the player's y and may write one tile cache cell in column 15. The drop is
    // refused when a written cell lies under the object, or when the object would reach row 20.
    // The case comments give the rows each y covers.
    const Case cases[] = {
        {144, -1, 0, true},                            // y 152: cell rows 14 and 15
        {144, 14, 0xFFFF, false},                      // a script graphic below 912
        {144, 15, 912, false},                         // a script graphic of 912 or more
        {144, 15, 911, true},                          // room background
        {145, -1, 0, true},                            // y 153: off the grid, rows 14 to 16
        {145, 16, 0xFFFF, false}, {176, -1, 0, true},  // y 184: rows 18 and 19
        {177, -1, 0, false},  // y 185: would reach row 20, below the play area
    };
    for (const Case& c : cases) {
        Room play;
        play.object(5, -1, 0, 0);
        sim::Simulation sim = ready(play);
        sim::GameState& s = sim.state();
        hold(s, {0});
        s.inventory = {-1, -1, 0};
        s.y = static_cast<std::int16_t>(c.y);
        // The cell is written on the back page, so the check evidently reads that page.
        if (c.row >= 0) s.tile_cache[s.back_page][static_cast<std::size_t>(c.row)][15] = c.value;
        const auto commands = fire(sim);
        SCOPED_TRACE(testing::Message() << "y " << c.y << " row " << c.row);
        // x8 and y are expected in every case, so they are written even when the drop is then
        // refused.
        EXPECT_EQ(s.objects[0].x8, 15);
        EXPECT_EQ(s.objects[0].y, c.y + 8);
        EXPECT_EQ(s.objects[0].room, c.allowed ? 0 : sim::kHeld);
        // A refused drop leaves the object held and still in slot 2.
        EXPECT_EQ(s.inventory[2], c.allowed ? -1 : 0);
        EXPECT_EQ(commands.empty(), !c.allowed);
        EXPECT_EQ(s.input[1] & sim::kInputFire, 0);  // the press is used up either way
    }
}

TEST(Drop, AnywhereAtTheRulesHeightInItsRooms) {
    for (int room : {0, 1}) {
        Room play;
        play.object(5, -1, 0, 0);
        // The rule lists the rooms and a height; 152 equals 144 + 8. The blocking cell is ignored
        // only when the play room, 0, is listed, so room 1 in the list leaves the drop refused.
        play.world.rules.dropAnywhere = {{room}, 152};
        sim::Simulation sim = ready(play);
        sim::GameState& s = sim.state();
        hold(s, {0});
        s.inventory = {-1, -1, 0};
        s.tile_cache[s.back_page][14][15] = 0xFFFF;
        fire(sim);
        EXPECT_EQ(s.objects[0].room, room == 0 ? 0 : sim::kHeld) << room;
    }
}

TEST(FirePuzzle, WinsOverPickingUp) {
    Room play;
    const int carried = play.object(20, -1, 0, 0);
    const int placed = play.object(21, 0, 200, 150);
    const int revealed = play.object(22, -1, 64, 100);
    const int nearby = play.object(23, 0, 112, 160);
    // The placed object starts in room 0 at (200, 150). The puzzle is set with room 0, 24 and 150,
    // and names revealed as the object it uncovers and 33 as the flag it sets.
    play.world.rules.firePuzzle = {carried, placed, 0, 24, 150, revealed, 33};
    for (const bool solved : {true, false}) {
        sim::Simulation sim = ready(play);
        sim::GameState& s = sim.state();
        hold(s, {carried});
        s.inventory = {carried, -1, -1};
        // Moving the placed object to x8 23 breaks the puzzle's match, so the press falls through
        // to picking up the nearby object.
        if (!solved) s.objects[static_cast<std::size_t>(placed)].x8 = 23;
        const auto commands = fire(sim);
        SCOPED_TRACE(solved);
        if (solved) {
            EXPECT_EQ(bubbles(commands), (std::vector<std::string>{"IT BURNS"}));
            sim::PaletteBytes white;
            white.fill(63);
            EXPECT_EQ(s.palette_current, white);  // the flash
            EXPECT_EQ(s.flags[33], 1);
            EXPECT_EQ(s.score, 2);
            // Both the carried and the placed object are used up. Even so, the carried index stays
            // in slot 0, as the inventory check below expects.
            EXPECT_EQ(s.objects[static_cast<std::size_t>(carried)].room, sim::kNowhere);
            EXPECT_EQ(s.objects[static_cast<std::size_t>(placed)].room, sim::kNowhere);
            EXPECT_EQ(s.objects[static_cast<std::size_t>(revealed)].room, 0);
            EXPECT_EQ(s.objects[static_cast<std::size_t>(nearby)].room, 0);
            EXPECT_EQ(s.inventory, (std::array<std::int32_t, 3>{carried, -1, -1}));
        } else {
            EXPECT_EQ(s.flags[33], 0);
            EXPECT_EQ(s.objects[static_cast<std::size_t>(nearby)].room, sim::kHeld);
        }
    }
}

TEST(FirePuzzle, AnObjectNumberOutsideTheTableStopsTheGame) {
    Room play;
    play.object(20, -1, 0, 0);
    play.world.rules.firePuzzle = {0, 7, 0, 0, 0, 1, 33};
    sim::Simulation sim = ready(play);
    sim::GameState& s = sim.state();
    hold(s, {0});
    // Fire handling runs in the second half, so the first half succeeds. The bad object number 7
    // only stops the game in the second half.
    ASSERT_TRUE(sim::TickHalves::first(sim, sim::kInputFire));
    EXPECT_FALSE(sim::TickHalves::second(sim));
    EXPECT_EQ(sim.stopReason(), "object 7");
}

TEST(Fire, IgnoredFromTheHurtStateOnAndThePressStaysArmed) {
    Room play;
    play.object(5, 0, 112, 160);
    sim::Simulation sim = ready(play);
    sim::GameState& s = sim.state();
    // The test name calls these states the hurt state onward. Fire must change nothing, and
    // input[1] must stay 0xFF, the press unused.
    for (std::uint8_t state : {9, 11, 18, 22}) {
        s.pstate = state;
        s.input[1] = 0xFF;
        EXPECT_TRUE(fire(sim).empty());
        EXPECT_EQ(s.objects[0].room, 0);
        EXPECT_EQ(s.input[1], 0xFF);
    }
}

TEST(PickUp, FixedRulesOfObjects44And30) {
    Room play;
    play.object(44, 0, 112, 160, 0);
    sim::Simulation sim = ready(play);
    // Taking object 44 shows its name, then two story bubbles, sets flag 21 and scores once.
    EXPECT_EQ(bubbles(fire(sim)), (std::vector<std::string>{"A KEY", "A STORY", "THE END"}));
    EXPECT_EQ(sim.state().flags[21], 1);
    EXPECT_EQ(sim.state().score, 1);

    struct Case {
        bool companionHeld;
        bool picked;
        int flag;
    };
    // Object 30 is taken in every case. Flag 6 is set only when object 29 is not held; picked
    // makes no difference.
    for (const Case c : {Case{false, false, 1}, Case{false, true, 1}, Case{true, false, 0}}) {
        Room thirty;
        for (int i = 0; i < 30; ++i) thirty.object(i, -1, 0, 0);
        thirty.object(30, 0, 112, 160);
        sim::Simulation s30 = ready(thirty);
        sim::GameState& s = s30.state();
        if (c.companionHeld) hold(s, {29});
        s.objects[30].picked = c.picked ? 1 : 0;
        fire(s30);
        EXPECT_EQ(s.objects[30].room, sim::kHeld);
        EXPECT_EQ(s.flags[6], c.flag) << c.companionHeld << c.picked;
    }
}

TEST(PickUp, SomeObjectsOnlyFromAboveTheFourthLift) {
    struct Case {
        int y;
        bool picked;
        bool taken;
    };
    const Case cases[] = {{144, false, false}, {126, false, true}, {144, true, true}};
    for (const Case& c : cases) {
        Room play;
        play.object(7, 0, 112, 140);
        play.world.rules.liftDeckObjects = {7};
        world::Lift lift;
        lift.room = 9;
        lift.y = 150;
        // Four identical lifts are given so that one at index 3 exists, at y 150 in room 9.
        play.world.lifts = {lift, lift, lift, lift};
        sim::Simulation sim = ready(play);
        sim::GameState& s = sim.state();
        s.y = static_cast<std::int16_t>(c.y);
        s.objects[0].picked = c.picked ? 1 : 0;
        // A listed object is found from y 144 only if it was picked before; from y 126 it is found
        // either way. findReachable ignores this rule.
        EXPECT_EQ(sim::findPickable(sim), c.taken ? 0 : -1) << c.y << " " << c.picked;
        EXPECT_EQ(sim::findReachable(sim), 0);
    }
}

TEST(PickUp, ReachAndScenery) {
    struct Case {
        int playerX, objectY, id;
        bool found;
    };
    // Object x 112: object x - player x in -11..35, object y - player y in -11..23, id below 78.
    const Case cases[] = {{123, 150, 5, true}, {124, 150, 5, false}, {77, 150, 5, true},
                          {76, 150, 5, false}, {106, 133, 5, true},  {106, 132, 5, false},
                          {106, 167, 5, true}, {106, 168, 5, false}, {106, 150, 78, false},
                          {106, 150, 77, true}};
    for (const Case& c : cases) {
        Room play;
        play.object(c.id, 0, 112, c.objectY);
        sim::Simulation sim = ready(play);
        sim.state().x = static_cast<std::int16_t>(c.playerX);
        EXPECT_EQ(sim::findPickable(sim) == 0, c.found) << c.playerX << " " << c.objectY;
    }
}

TEST(Win, EveryListedObjectUsedUp) {
    Room play;
    for (int i = 0; i < 3; ++i) play.object(i, 0, 0, 0);
    sim::Simulation sim = ready(play);
    sim::GameState& s = sim.state();
    // The rules are changed on play after ready(), and the result follows those changes. These
    // checks therefore depend on winReached reading play's world rules when it is called.
    EXPECT_FALSE(sim::winReached(sim));  // an empty list never wins
    s.objects[0].room = sim::kNowhere;
    play.world.rules.winObjects = {0};
    EXPECT_TRUE(sim::winReached(sim));
    play.world.rules.winObjects = {0, 5};  // beyond the objects: never
    EXPECT_FALSE(sim::winReached(sim));
}

}  // namespace

// Evaluation of route conditions against hand-set game states.
#include <gtest/gtest.h>

#include "app/tools/route_conditions.h"

namespace {

// A single hand-set state and its script blocks, built so that each condition name has one known
// answer. Tests that change fields make their own non-const copy.
struct Scene {
    sim::GameState state;
    sim::ScriptBlocks blocks;

    Scene() {
        sim::GameState& s = state;
        s.room = 4;
        s.x = 100;
        s.y = 120;
        s.pstate = 1;
        s.on_ground = 1;
        s.energy = 30;
        s.lives = 2;
        s.score = 9;
        // Object 0 in reach (8 * 12 - 100 + 11 = 7, 130 - 120 + 11 = 21), 1 held, 2 in reach but
        // scenery, 3 in another room, 4 just out of reach to the right (8 * 17 - 89 = 47).
        s.objects.push_back({4, 12, 130, 0, 0, 5});
        s.objects.push_back({254, 0, 0, 0, 1, 6});
        s.objects.push_back({4, 13, 120, 0, 0, 80});
        s.objects.push_back({5, 12, 130, 0, 0, 7});
        s.objects.push_back({4, 17, 130, 0, 0, 8});
        // Slot 0 holds object 1 and the other slots hold -1. carry=1 holds here, while carry=0,
        // carry=9 and carry=-1 do not, so the empty marker never matches.
        s.inventory = {1, -1, -1};
        // Only flag 7 is set. Flag numbers 256 and -1 fall outside it and evaluate false; they do
        // not fail the parse.
        s.flags[7] = 1;
        // Here varN reads the last field of entity N, so var0=3 and var1=250. var2 and
        // var99999999999 lie beyond the two entities and give -1.
        s.entities.push_back({-1, -1, 0, 0, -1, 3});
        s.entities.push_back({-1, -1, 0, 0, -1, 250});
        s.actors.push_back(sim::ActorRecord{50, 60, 0, 3, 0, 3, 0, 0, 0, 0});
        s.actors.push_back(sim::ActorRecord{70, 60, 0, 3, 0, 4, 0, 0, 0, 0});
        // follower=6 evaluates true through this third actor, the only one with 5 and 6 in its
        // fields. AbsentThingsHaveTheirMarkers sets its state to 3, and follower then reads -1.
        s.actors.push_back(sim::ActorRecord{90, 60, 0, 5, 0, 6, 0, 0, 0, 0});
        s.lifts.push_back(sim::LiftRecord{});
        s.lifts.push_back(sim::LiftRecord{});
        // lifty reads the y of the lift that current_lift selects, so lifts[1].y = 88 gives
        // lifty=88. With current_lift = -1 it reads -9999.
        s.lifts[1].y = 88;
        s.current_lift = 1;

        // Entity 0 in room 4 at (96, 112) with a box 2 x 2 cells at offset (0, 0); entity 1 has
        // no box; entity 2 has a box in another room.
        blocks.touchBoxes = {{0, 0, 2, 2, 0}};
        sim::ScriptEntity e;
        e.room = 4;
        // x8 and y8 count 8-pixel cells. 12 * 8 = 96 and 14 * 8 = 112 give the pixel position used
        // in the touch-box sums of ReachAndTouchEdges.
        e.x8 = 12;
        e.y8 = 14;
        e.touch = 0;
        blocks.entities.push_back(e);
        // A touch of -1 gives this entity no box, so touch=1 is false even though it stands at
        // entity 0's place.
        e.touch = -1;
        blocks.entities.push_back(e);
        e.touch = 0;
        // This entity has the same box as entity 0 but is in room 5, so touch=2 is false while the
        // player is in room 4.
        e.room = 5;
        blocks.entities.push_back(e);
    }

    // A parse failure is reported through EXPECT_TRUE, but evaluation still runs on whatever
    // conditions came back. One bad case therefore fails without stopping the others.
    bool eval(const std::string& text) const {
        const app::ConditionParse p = app::parseConditions(text);
        EXPECT_TRUE(p.ok) << text << ": " << p.error;
        return app::evaluateConditions(p.conditions, state, blocks);
    }
};

TEST(RouteConditionValues, EveryNameAgainstOneState) {
    const Scene scene;
    const struct {
        const char* text;
        bool expected;
    } cases[] = {
        {"room=4", true},
        {"room=5", false},
        {"x>=100", true},
        {"x>100", false},
        {"x<101", true},
        {"x<=99", false},
        {"y=120", true},
        {"y==120", true},
        {"y<>120", true},  // other operators: =
        {"y", false},
        {"state=1", true},
        {"stand", true},
        {"ground", true},
        {"!ground", false},
        {"energy=30", true},
        {"lives=2", true},
        {"score=9", true},
        {"ending", false},
        {"gameover", false},
        {"keep", true},
        {"lowloss", true},
        {"maxloss=5", true},
        {"!keep", false},
        {"carry=1", true},
        {"carry=0", false},
        {"carry>=1", true},
        {"carry=9", false},
        {"carry=-1", false},
        {"flag=7", true},
        {"flag<7", true},
        {"flag=8", false},
        {"flag=256", false},
        {"flag=-1", false},
        {"near=0", true},
        {"near=2", true},
        {"near=3", false},
        {"near=4", false},
        {"near=99", false},
        {"free", false},
        {"next=0", true},
        {"next>=0", true},
        {"touch=0", true},
        {"touch=1", false},
        {"touch=2", false},
        {"touch=9", false},
        {"lifty=88", true},
        {"actorx=70", true},
        {"follower=6", true},
        {"var0=3", true},
        {"var1=250", true},
        {"var2=-1", true},
        {"var99999999999=-1", true},
        {"var0=3 and room=4 and !gameover", true},
        {"var0=3 room=5", false},
    };
    // All cases share one EXPECT line, so streaming c.text names the failing case.
    for (const auto& c : cases) EXPECT_EQ(scene.eval(c.text), c.expected) << c.text;
}

TEST(RouteConditionValues, AbsentThingsHaveTheirMarkers) {
    Scene scene;
    sim::GameState& s = scene.state;
    s.current_lift = -1;
    // With no current lift and the player in room 9, lifty and actorx read -9999, next reads -1
    // and free holds.
    s.room = 9;
    EXPECT_TRUE(scene.eval("lifty=-9999"));
    EXPECT_TRUE(scene.eval("actorx=-9999"));
    EXPECT_TRUE(scene.eval("next=-1"));
    EXPECT_TRUE(scene.eval("free"));
    s.actors[2].state = 3;
    EXPECT_TRUE(scene.eval("follower=-1"));
    // end_state 1 reads as gameover and 2 reads as ending. In these cases the two names never hold
    // together.
    s.end_state = 1;
    EXPECT_TRUE(scene.eval("gameover and !ending"));
    s.end_state = 2;
    EXPECT_TRUE(scene.eval("ending and !gameover"));
}

TEST(RouteConditionValues, ReachAndTouchEdges) {
    Scene scene;
    sim::GameState& s = scene.state;
    // Object 0 at pixel x 96: in reach while 0 <= 96 - x + 11 <= 46.
    s.x = 107;
    // x = 107 gives 96 - 107 + 11 = 0, the lowest value still in reach. x = 108 gives -1.
    EXPECT_TRUE(scene.eval("near=0"));
    s.x = 108;
    EXPECT_FALSE(scene.eval("near=0"));
    s.x = 61;
    // x = 61 gives 96 - 61 + 11 = 46, the top of the range. x = 60 gives 47.
    EXPECT_TRUE(scene.eval("near=0"));
    s.x = 60;
    EXPECT_FALSE(scene.eval("near=0"));
    // The touch box of entity 0: -18 < x - 96 + 11 < 16 and -19 < y - 112 + 4 < 16.
    s.x = 101;
    s.y = 108;
    // x = 101 gives 101 - 96 + 11 = 16, which is not below 16, so there is no touch. This holds
    // even though y = 108 gives 0, which is inside.
    EXPECT_FALSE(scene.eval("touch=0"));
    s.x = 100;
    s.y = 123;
    // x = 100 gives 15 and y = 123 gives 123 - 112 + 4 = 15, so both are inside. y = 124 gives 16
    // and falls out.
    EXPECT_TRUE(scene.eval("touch=0"));
    s.y = 124;
    EXPECT_FALSE(scene.eval("touch=0"));
    s.x = 68;
    s.y = 90;
    // x = 68 gives -17 > -18 and y = 90 gives 90 - 112 + 4 = -18 > -19, the lowest corner still
    // inside. x = 67 gives -18 and falls out.
    EXPECT_TRUE(scene.eval("touch=0"));
    s.x = 67;
    EXPECT_FALSE(scene.eval("touch=0"));
}

TEST(RouteDescribe, OneLineOfTheMainValues) {
    const Scene scene;
    // The three inventory slots are printed in order, with empty ones as -1.
    EXPECT_EQ(app::describeState(scene.state),
              "room 4 x 100 y 120 state 1 energy 30 lives 2 score 9 inv 1 -1 -1");
}

}  // namespace

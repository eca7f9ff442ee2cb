// The route search on the route fixture world (tests/fixtures/routes/make_fixture.py).
#include <gtest/gtest.h>

#include <algorithm>

#include "app/play/game_data.h"
#include "app/tools/route_search.h"
#include "app/tools/state_delta.h"
#include "support/test_support.h"

namespace {

struct Game {
    app::GameData data;
    sim::ScriptBlocks blocks;

    // The fixture world; with a guard, a patrolling character in room 1 just inside its left
    // edge that takes energy while the player touches it.
    explicit Game(bool guard = false) {
        auto loaded = app::loadGameData(testing_support::fixturesDir() / "routes");
        EXPECT_TRUE(loaded);
        if (loaded) data = std::move(*loaded);
        if (guard) {
            world::ActorType type;
            type.box = {0, 0, 24, 24};
            type.framesLeft = {0};
            type.framesRight = {0};
            data.world.actorTypes = {type};
            world::Actor actor;
            actor.room = 1;
            actor.x = 40;
            actor.y = 144;
            actor.state = 3;
            actor.rangeA = 24;
            actor.rangeB = 90;
            actor.dir = 1;
            data.world.actors = {actor};
        }
        blocks = sim::loadScriptBlocks(data.world);
    }

    sim::Simulation start() const {
        sim::Simulation s(data.world, gfx::collisionAttributes(data.tiles), data.palette, blocks);
        s.startPlay();
        return s;
    }
};

app::ConditionList goal(const char* text) {
    const app::ConditionParse p = app::parseConditions(text);
    EXPECT_TRUE(p.ok) << text;
    return p.conditions;
}

// Plays the keys on the simulation; the lowest energy seen on the way.
int play(sim::Simulation& s, const std::vector<sim::InputStep>& keys) {
    int lowest = s.state().energy;
    for (sim::InputStep k : keys) {
        s.tick(k);
        s.takeDrawCommands();
        lowest = std::min<int>(lowest, s.state().energy);
    }
    return lowest;
}

TEST(RouteStateKey, PositionAndMovementOnly) {
    sim::GameState s;
    s.room = 2;
    s.x = 100;
    s.y = 144;
    s.vy = -3;
    s.pstate = 4;
    s.pcount = 9;
    s.on_ground = 1;
    s.energy = 40;
    // ((((((2 * 65536 ^ 100) * 65536 ^ 144) * 256 ^ 0xFD) * 256 ^ 4) * 128 ^ 9) * 2) ^ 1
    EXPECT_EQ(app::routeStateKey(s, false), 0x200640090FD0413ull);
    EXPECT_EQ(app::routeStateKey(s, true), 0x200640090FD0413ull ^ (40ull << 50));

    sim::GameState other = s;
    other.flags[3] = 1;
    other.score = 7;
    other.frame_counter = 99;
    other.energy = 12;
    EXPECT_EQ(app::routeStateKey(other, false), app::routeStateKey(s, false));
    EXPECT_NE(app::routeStateKey(other, true), app::routeStateKey(s, true));
    // The counter counts only while stopping and swinging.
    for (std::uint8_t state : {4, 5, 10, 11}) {
        other = s;
        other.pstate = state;
        other.pcount = 1;
        sim::GameState third = other;
        third.pcount = 2;
        EXPECT_NE(app::routeStateKey(other, false), app::routeStateKey(third, false));
    }
    other = s;
    other.pstate = 3;
    sim::GameState third = other;
    third.pcount = 30;
    EXPECT_EQ(app::routeStateKey(other, false), app::routeStateKey(third, false));
    other.x = -1;  // x as 16 bits
    EXPECT_EQ(app::routeStateKey(other, false), 0x2FFFF0090FD0301ull);
}

TEST(RouteSearch, FindsAShortRouteAndLeavesTheSimulationAsItWas) {
    const Game game;
    sim::Simulation s = game.start();
    const sim::GameState before = s.state();
    const auto route = app::findRoute(s, goal("x>=200 and stand"), {}, 10000);
    ASSERT_TRUE(route);
    EXPECT_EQ(s.state(), before);
    EXPECT_TRUE(s.takeDrawCommands().empty());
    // Walking 94 pixels at 2 per step, then coming to a stand.
    EXPECT_GE(route->size(), 47u);
    EXPECT_LE(route->size(), 70u);
    play(s, *route);
    EXPECT_TRUE(s.state().x >= 200 && s.state().pstate == 1);
}

TEST(RouteSearch, NeverTestsTheStartButTheFirstMove) {
    const Game game;
    sim::Simulation s = game.start();
    const auto route = app::findRoute(s, goal("room=0"), {}, 100);
    EXPECT_EQ(route, (std::vector<sim::InputStep>{8}));  // the first step of the first move
}

TEST(RouteSearch, JumpsTheWallToTheBall) {
    const Game game;
    sim::Simulation s = game.start();
    const auto route = app::findRoute(s, goal("next=2 and stand"), {1}, app::kRouteNodeLimit);
    ASSERT_TRUE(route);
    EXPECT_NE(std::find(route->begin(), route->end(), sim::kInputUp | sim::kInputRight),
              route->end());
    play(s, *route);
    EXPECT_EQ(s.state().room, 1);
    EXPECT_GT(s.state().x, 160);
}

TEST(RouteSearch, ExhaustedSearchRestoresAStoppedSimulation) {
    // Room 0 only: its left exit leads to a room that does not exist, which stops the
    // simulation in some moves; the right exit leaves the allowed rooms.
    const Game game;
    sim::Simulation s = game.start();
    const sim::GameState before = s.state();
    testing::internal::CaptureStdout();
    EXPECT_FALSE(app::findRoute(s, goal("flag=200"), {}, app::kRouteNodeLimit));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind("  search: ", 0), 0u);
    EXPECT_NE(out.find(" states, all reachable states tried\n"), std::string::npos) << out;
    EXPECT_EQ(s.stopReason(), "");
    EXPECT_EQ(s.state(), before);
    EXPECT_TRUE(s.tick(0));
}

TEST(RouteSearch, NodeLimit) {
    const Game game;
    sim::Simulation s = game.start();
    testing::internal::CaptureStdout();
    EXPECT_FALSE(app::findRoute(s, goal("flag=200"), {1, 2}, 50));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "  search: 50 states, node limit reached\n");
}

TEST(RouteSearch, StaysInTheAllowedRooms) {
    const Game game;
    sim::Simulation s = game.start();
    testing::internal::CaptureStdout();
    EXPECT_FALSE(app::findRoute(s, goal("room=2"), {}, app::kRouteNodeLimit));    // not via 1
    EXPECT_FALSE(app::findRoute(s, goal("room>=2"), {1}, app::kRouteNodeLimit));  // only "="
    testing::internal::GetCapturedStdout();
    const auto route = app::findRoute(s, goal("room=2"), {1}, app::kRouteNodeLimit);
    ASSERT_TRUE(route);
    play(s, *route);
    EXPECT_EQ(s.state().room, 2);
    // "near" allows the room the object lies in.
    sim::Simulation t = game.start();
    EXPECT_TRUE(app::findRoute(t, goal("near=2"), {}, app::kRouteNodeLimit));
}

TEST(RouteSearch, EnergyAllowance) {
    const Game game(true);
    const struct {
        const char* goal;
        int loss;
    } cases[] = {
        {"room=1 and x>=100 and stand", 10},
        {"room=1 and x>=100 and stand and keep", 0},
        {"room=1 and x>=100 and stand and maxloss=3", 3},
        // maxloss wins over keep wherever it stands: the shorter route past the guard is allowed.
        {"maxloss=3 and keep and room=1 and x>=100 and stand", 3},
        {"room=1 and x>=100 and stand and lowloss", 10},
    };
    int plainLoss = -1;
    for (const auto& c : cases) {
        sim::Simulation s = game.start();
        const int start = s.state().energy;
        testing::internal::CaptureStdout();
        const auto route = app::findRoute(s, goal(c.goal), {}, app::kRouteNodeLimit);
        const std::string out = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(route) << c.goal << ": " << out;
        const int lowest = play(s, *route);
        EXPECT_GE(lowest, start - c.loss) << c.goal;
        if (c.loss > 0) {
            EXPECT_LT(lowest, start) << c.goal;  // the guard costs some energy
        }
        EXPECT_EQ(s.state().lives, 3);
        if (plainLoss < 0) plainLoss = start - s.state().energy;
        if (std::string(c.goal).find("lowloss") != std::string::npos) {
            EXPECT_LE(start - s.state().energy, plainLoss);
        }
    }
}

TEST(StateDelta, RoundTripAgainstAnotherRoomsState) {
    const Game game;
    sim::Simulation s = game.start();
    const std::vector<std::uint8_t> reference = app::stateBytes(s.state());
    for (int i = 0; i < 120; ++i) {
        s.tick(i < 100 ? sim::kInputRight : 0);
        s.takeDrawCommands();
    }
    ASSERT_EQ(s.state().room, 1);
    s.state().flags[200] = 3;
    s.state().objects[2].room = 254;
    const app::StateDelta delta = app::encodeState(s.state(), reference);
    EXPECT_LT(delta.size(), 4000u);
    sim::GameState back;
    app::decodeState(delta, reference, back);
    EXPECT_EQ(back, s.state());
    // Another new game differs at most in padding bytes.
    EXPECT_LT(app::encodeState(game.start().state(), reference).size(), 100u);

    // Against a reference whose lists are shorter, and whose unused ends hold other bytes, the
    // elements beyond the reference's lists come back too.
    sim::GameState shorter = game.start().state();
    shorter.objects.clear();
    shorter.actors.clear();
    std::vector<std::uint8_t> garbled = app::stateBytes(shorter);
    for (std::size_t i = 0; i < garbled.size(); i += 7) garbled[i] ^= 0x5A;
    sim::GameState fromGarbled;
    app::decodeState(app::encodeState(s.state(), garbled), garbled, fromGarbled);
    EXPECT_EQ(fromGarbled, s.state());
}

}  // namespace

// No dead ends in the shipped world: from every spot where Wobbert can come down in a room the
// route search finds a way out of it within a small budget, and from every room the ways found
// lead back to Old Tock's workshop. Tried twice: with the world as a new game leaves it, and with
// every puzzle done (the doors open, the mill at rest, the chandelier down), since a place can be
// a trap in either.
#include <gtest/gtest.h>

#include <sstream>

#include "app/play/game_data.h"
#include "app/tools/route_search.h"
#include "gfx/core/tile_set.h"
#include "landing_spots.h"
#include "sim/player.h"
#include "sim/script_opcodes.h"
#include "support/test_support.h"

namespace {

// Enough for a way across the widest room with its steps; a place that needs more than this to
// get out of is a maze or a trap, not a room.
constexpr std::size_t kNodeBudget = 20000;
constexpr int kPlayedRooms = 75;  // 75 and 76 are the backdrops of the title and the ending
// The engine lets the chandelier fall once this object has been taken.
constexpr std::size_t kChandelierRope = 66;
// Balls, bats and sparks may bite on the way out: only a lost life makes a way no way.
constexpr const char* kEnergyAllowed = " maxloss=40";

struct ShippedGame {
    app::GameData data;
    sim::ScriptBlocks blocks;

    ShippedGame() {
        auto loaded = app::loadGameData(testing_support::sourceDir() / "data");
        EXPECT_TRUE(loaded);
        if (loaded) data = std::move(*loaded);
        blocks = sim::loadScriptBlocks(data.world);
    }
    sim::Simulation simulation() const {
        sim::Simulation s(data.world, gfx::collisionAttributes(data.tiles), data.palette, blocks);
        s.startPlay();
        return s;
    }
};

// The state after every puzzle: each flag a script sets, the cage lift switched on, the chandelier
// down (its rope taken) and the mill's thread at rest.
sim::GameState puzzlesDone(const sim::Simulation& s) {
    sim::GameState g = s.state();
    for (const sim::Instruction& i : s.blocks().instructions)
        if (i.op == sim::kSetflag) g.flags[static_cast<std::size_t>(i.args[0] & 0xFF)] = 1;
    const auto sw = static_cast<std::size_t>(s.world().rules.liftSwitchEntity);
    if (sw < g.entities.size()) g.entities[sw].var = 1;
    if (g.objects.size() > kChandelierRope) g.objects[kChandelierRope].picked = 1;
    const std::int32_t rest = sim::codePosition(s.blocks(), sim::kSharedThreadNextLabel);
    if (rest >= 0) g.shared_ip = rest;
    return g;
}

app::ConditionList goal(const std::string& text) {
    const app::ConditionParse p = app::parseConditions(text);
    EXPECT_TRUE(p.ok) << text;
    return p.conditions;
}

class WayOut {
  public:
    explicit WayOut(sim::Simulation& s) : sim_(s) {
        for (int r = 0; r < 77; ++r) everywhere_.push_back(r);
    }

    // Whether Wobbert gets out of the spot's room from there: walking straight out, or by a route
    // the search finds, to another room or into a box where fire takes him elsewhere.
    bool from(const sim::GameState& spot) {
        const int room = spot.room;
        if (out_.contains(app::routeStateKey(spot, false))) return true;
        for (sim::InputStep dir : {sim::kInputLeft, sim::kInputRight}) {
            sim_.restore(spot);
            for (int t = 0; t < 160; ++t) {
                if (!sim_.tick(dir) || sim_.state().lives != spot.lives) break;
                if (sim_.state().room != room) return true;
            }
        }
        std::vector<std::string> goals{"!room=" + std::to_string(room)};
        for (int e : landing::fireDoors(sim_, room)) goals.push_back("touch=" + std::to_string(e));
        for (const std::string& g : goals) {
            sim_.restore(spot);
            const auto route =
                app::findRoute(sim_, goal(g + kEnergyAllowed), everywhere_, kNodeBudget);
            if (!route) continue;
            // every place on the way has the rest of the route as its way out
            sim_.restore(spot);
            for (sim::InputStep k : *route) {
                out_.insert(app::routeStateKey(sim_.state(), false));
                sim_.tick(k);
            }
            return true;
        }
        return false;
    }

  private:
    sim::Simulation& sim_;
    std::vector<int> everywhere_;
    std::set<std::uint64_t> out_;
};

// Whether Wobbert, doing nothing at the spot, is set down again by whatever carries him: a
// balloon pad starts its ride for a Wobbert who stands still, and a ride that never ends (the
// balloon's x passing the room edge where the ride would change rooms) is as much a trap as a pit.
bool setDownWhenIdle(sim::Simulation& s, const sim::GameState& spot) {
    s.restore(spot);
    for (int t = 0; t < 4000; ++t)
        if (!s.tick(0) || s.state().lives != spot.lives) return true;
    return s.state().pstate < sim::kBoardRight || s.state().pstate > sim::kLeaveLeft;
}

std::string describe(const landing::Spot& s) {
    std::ostringstream o;
    o << "room " << int(s.state.room) << " x " << s.state.x << " y " << s.state.y << " (after "
      << s.how << ")";
    return o.str();
}

void expectNoDeadEnds(const ShippedGame& game, bool done) {
    sim::Simulation s = game.simulation();
    const sim::GameState base = done ? puzzlesDone(s) : s.state();
    const landing::Landings found = landing::findLandings(s, base, kPlayedRooms);
    std::vector<std::string> traps;
    WayOut out(s);
    for (const auto& [room, spots] : found.spots)
        for (const landing::Spot& spot : spots)
            if (!setDownWhenIdle(s, spot.state))
                traps.push_back("carried on for ever when left alone: " + describe(spot));
            else if (!out.from(spot.state))
                traps.push_back(describe(spot));
    for (const landing::Spot& spot : found.restless)
        traps.push_back("never at rest: " + describe(spot));
    std::string list;
    for (const std::string& t : traps) list += "\n  " + t;
    EXPECT_TRUE(traps.empty()) << traps.size() << " places with no way out of their room:" << list;

    std::string stranded;
    for (int r : landing::roomsWithoutWayHome(found, game.data.world.rules.newGame.room))
        stranded += " " + std::to_string(r);
    EXPECT_TRUE(stranded.empty()) << "rooms from which no way leads back to the start:" << stranded;
    // the exploration itself must have found the world: a landing in every room one can stand in
    EXPECT_GE(found.spots.size(), 70u);
}

TEST(ShippedWorldDeadEnds, EveryLandingHasAWayOutAsANewGameFindsTheWorld) {
    expectNoDeadEnds(ShippedGame(), false);
}

TEST(ShippedWorldDeadEnds, EveryLandingHasAWayOutWithEveryPuzzleDone) {
    expectNoDeadEnds(ShippedGame(), true);
}

}  // namespace

#include "sim/objects.h"

#include <algorithm>
#include <string>

#include "sim/collision.h"
#include "sim/lifts.h"
#include "sim/player.h"
#include "sim/say.h"
#include "sim/simulation.h"
#include "world/world.h"

namespace sim {

namespace {

// Fixed in the DOS game's logic: picking up id 44 tells a story; picking up id 30 without
// object 29 in hand sets a flag.
constexpr int kStoryId = 44;
constexpr int kLoneId = 30;
constexpr std::size_t kLoneCompanion = 29;
constexpr int kSayOverPlayer = 4;

bool contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

bool withinReach(const GameState& s, const ObjectRecord& o) {
    const int dx = 8 * o.x8 - s.x;
    const int dy = o.y - s.y;
    return o.room == s.room && o.id < kFirstScenery && dx >= -11 && dx <= 35 && dy >= -11 &&
           dy <= 23;
}

bool pickable(const Simulation& sim, const ObjectRecord& o) {
    const GameState& s = sim.state();
    return o.picked || !contains(sim.world().rules.liftDeckObjects, o.id) ||
           s.lifts.size() <= kPickupBoundLiftRecord ||
           s.y + 24 <= s.lifts[kPickupBoundLiftRecord].y;
}

// The name shown when an object is picked up for the first time.
std::string objectName(const Simulation& sim, int number) {
    const world::World& w = sim.world();
    if (number >= std::ssize(w.objects)) return {};
    const int name = w.objects[static_cast<std::size_t>(number)].name;
    if (name < 0 || name >= std::ssize(w.objectNames)) return {};
    return w.objectNames[static_cast<std::size_t>(name)];
}

// Returns whether the puzzle was solved by this press.
bool firePuzzle(Simulation& sim) {
    GameState& s = sim.state();
    const auto& rule = sim.world().rules.firePuzzle;
    if (rule.carried < 0 || objectAt(s, rule.carried).room != kHeld) return false;
    const ObjectRecord& placed = objectAt(s, rule.placed);
    if (placed.room != rule.room || placed.x8 < rule.minX8 || placed.y < rule.minY) return false;
    say(sim, kSayOverPlayer, bubbleText(sim, "fire_puzzle"));
    s.palette_current.fill(63);  // a white flash that fades back
    s.flags[rule.flag] = 1;
    s.redraw_score = 2;
    objectAt(s, rule.placed).room = kNowhere;
    objectAt(s, rule.carried).room = kNowhere;
    objectAt(s, rule.reveals).room = static_cast<std::uint8_t>(rule.room & 0xFF);
    s.score = static_cast<std::uint8_t>(s.score + 2);
    sim.fullRedraw();
    return true;
}

void pickUp(Simulation& sim, int i) {
    GameState& s = sim.state();
    const auto& rules = sim.world().rules;
    if (!s.objects[static_cast<std::size_t>(i)].picked) {
        s.objects[static_cast<std::size_t>(i)].picked = 1;
        say(sim, kSayOverPlayer, objectName(sim, i));
        if (s.objects[static_cast<std::size_t>(i)].id == kStoryId) {
            say(sim, kSayOverPlayer, bubbleText(sim, "object_2C_a"));
            say(sim, kSayOverPlayer, bubbleText(sim, "object_2C_b"));
            s.flags[rules.storyFlag] = 1;
        }
        s.score = static_cast<std::uint8_t>(s.score + 1);
        s.redraw_score = 2;
    }
    // Tested at every pick-up, not only the first.
    if (s.objects[static_cast<std::size_t>(i)].id == kLoneId && s.objects.size() > kLoneCompanion &&
        s.objects[kLoneCompanion].room != kHeld) {
        s.flags[rules.loneObjectFlag] = 1;
    }
    ObjectRecord& picked = s.objects[static_cast<std::size_t>(i)];
    picked.room = kHeld;
    if (s.inventory[2] >= 0) {
        // A full inventory: the oldest object goes down where the new one lay.
        ObjectRecord& oldest = objectAt(s, s.inventory[2]);
        oldest.x8 = picked.x8;
        oldest.y = picked.y;
        oldest.room = s.room;
    }
    sim.fullRedraw();
    s.inventory = {i, s.inventory[0], s.inventory[1]};
    sim.appendInventoryCommand();
}

void drop(Simulation& sim) {
    GameState& s = sim.state();
    if (s.inventory[0] < 0 && s.inventory[1] < 0 && s.inventory[2] < 0) return;
    if (s.inventory[2] >= 0) {
        ObjectRecord& d = objectAt(s, s.inventory[2]);
        d.x8 = static_cast<std::uint8_t>((s.x + 16) >> 3);
        d.y = static_cast<std::uint8_t>(s.y + 8);
        const auto& anywhere = sim.world().rules.dropAnywhere;
        const bool allowed =
            (d.y == anywhere.y && contains(anywhere.rooms, s.room)) || dropAllowed(sim, d.x8, d.y);
        // A refused drop leaves the object held, at its new spot.
        if (!allowed) return;
        d.room = s.room;
    }
    // With fewer than three objects held, a press only moves them one slot towards the drop.
    sim.fullRedraw();
    s.inventory = {-1, s.inventory[0], s.inventory[1]};
    sim.appendInventoryCommand();
}

}  // namespace

ObjectRecord& objectAt(GameState& state, int number) {
    if (number < 0 || static_cast<std::size_t>(number) >= state.objects.size()) {
        throw Simulation::NotModelled("object " + std::to_string(number));
    }
    return state.objects[static_cast<std::size_t>(number)];
}

void fireHandling(Simulation& sim) {
    GameState& s = sim.state();
    if (s.pstate >= kHurt || !(s.input[0] & kInputFire)) return;
    s.input[1] &= static_cast<std::uint8_t>(~kInputFire);  // the next action needs a new press
    // The puzzle wins over picking up and dropping.
    if (firePuzzle(sim)) return;
    const int i = findPickable(sim);
    if (i >= 0) {
        pickUp(sim, i);
    } else {
        drop(sim);
    }
}

int findPickable(const Simulation& sim) {
    const GameState& s = sim.state();
    for (auto i = static_cast<int>(s.objects.size()) - 1; i >= 0; --i) {
        const ObjectRecord& o = s.objects[static_cast<std::size_t>(i)];
        if (withinReach(s, o) && pickable(sim, o)) return i;
    }
    return -1;
}

int findReachable(const Simulation& sim) {
    const GameState& s = sim.state();
    for (auto i = static_cast<int>(s.objects.size()) - 1; i >= 0; --i) {
        if (withinReach(s, s.objects[static_cast<std::size_t>(i)])) return i;
    }
    return -1;
}

bool dropAllowed(const Simulation& sim, std::uint8_t x8, std::uint8_t y) {
    const GameState& s = sim.state();
    const TileCachePage& page = s.tile_cache[s.back_page & 1];
    const int row = y / 8 - 5;
    const int column = x8;
    const auto background = [&](int r, int c) {
        return r >= 0 && r < kCacheRows && c >= 0 && c < kCacheColumns &&
               page[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] < kFirstScriptTile;
    };
    if (!background(row, column) || !background(row, column + 1) || !background(row + 1, column) ||
        !background(row + 1, column + 1)) {
        return false;
    }
    // An object off the grid reaches into a third cell row.
    return y % 8 == 0 || (background(row + 2, column) && background(row + 2, column + 1));
}

bool winReached(const Simulation& sim) {
    const auto& wanted = sim.world().rules.winObjects;
    if (wanted.empty()) return false;
    const GameState& s = sim.state();
    for (int i : wanted) {
        if (i < 0 || static_cast<std::size_t>(i) >= s.objects.size()) return false;
        if (s.objects[static_cast<std::size_t>(i)].room != kNowhere) return false;
    }
    return true;
}

}  // namespace sim

/*
 * Finds a key sequence that takes the simulation to a state meeting a goal, by a lowest-cost-first
 * search over a fixed table of moves. Expanding a node loads its state into the shared simulation
 * and plays each move from it. Results that step judges bad, or whose routeStateKey is already in
 * seen_, are dropped. The rest are queued as nodes stored as deltas against a per-room reference.
 * The first move reaching the goal ends the search, and routeTo joins the keys along the parent
 * chain.
 */
#include "app/tools/route_search.h"

#include <cstdio>
#include <queue>
#include <unordered_map>

#include "app/tools/key_set.h"
#include "app/tools/state_delta.h"
#include "sim/player.h"

namespace app {

namespace {

using sim::InputStep;
constexpr InputStep kUp = sim::kInputUp;
constexpr InputStep kLeft = sim::kInputLeft;
constexpr InputStep kRight = sim::kInputRight;

// The keys are played in order; with hold set, holdKeys then repeats while on_ground is 0, for at
// most kHoldLimit steps.
struct Move {
    std::vector<InputStep> keys;
    bool hold = false;  // then hold holdKeys until on ground, at most 80 steps
    InputStep holdKeys = 0;
};

// Order matters: sharedFirstSteps pairs each longer move only with a one-step move listed after
// it.
const std::vector<Move>& moves() {
    static const std::vector<Move> table = {
        {{kRight, kRight, kRight, kRight}},
        {{kLeft, kLeft, kLeft, kLeft}},
        {{0, 0, 0, 0}},
        {{kRight}},
        {{kLeft}},
        {{kUp}, true, 0},
        {{kUp | kRight, kUp | kRight}, true, kRight},
        {{kUp | kLeft, kUp | kLeft}, true, kLeft},
        {{0}},
        {{kUp}},
        {{kUp | kRight}},
        {{kUp | kLeft}},
    };
    return table;
}
constexpr int kHoldLimit = 80;

// For every move, the later one-step move whose keys its first step presses (-1 if none): that
// move ends where this one's first step does, so it is taken from there instead of being run.
const std::vector<int>& sharedFirstSteps() {
    // A move qualifies when it takes more than one step (counting hold as one), and the partner
    // must be an unpaired single non-holding step with the same first keys. The result is 0→3,
    // 1→4, 2→8, 5→9, 6→10 and 7→11, and -1 for the rest. Because each partner comes later, expand
    // has its early end before reaching it.
    static const std::vector<int> table = [] {
        const std::vector<Move>& all = moves();
        std::vector<int> shared(all.size(), -1);
        std::vector<bool> taken(all.size(), false);
        for (std::size_t i = 0; i < all.size(); ++i) {
            for (std::size_t j = i + 1; j < all.size(); ++j) {
                if (!taken[j] && !taken[i] && all[j].keys.size() == 1 && !all[j].hold &&
                    all[j].keys[0] == all[i].keys[0] && all[i].keys.size() + all[i].hold > 1) {
                    shared[i] = static_cast<int>(j);
                    taken[j] = true;
                    break;
                }
            }
        }
        return shared;
    }();
    return table;
}

// The options that only steer the search.
struct Allowance {
    // The distance energy may fall below the start before a state is bad; lowloss makes energy
    // lost add cost.
    int energyLoss = 10;
    bool lowloss = false;
};

Allowance readAllowance(const ConditionList& goal) {
    Allowance a;
    for (const Condition& c : goal) {
        if (c.kind == ConditionKind::keep) a.energyLoss = 0;
        if (c.kind == ConditionKind::lowloss) a.lowloss = true;
    }
    // maxloss wins over keep wherever it stands; the last maxloss counts.
    for (const Condition& c : goal) {
        if (c.kind == ConditionKind::maxloss) a.energyLoss = c.value;
    }
    return a;
}

// Rooms a positive goal condition names are added: room=N, the touched entity's room from the
// blocks, and the near object's room at the start. Negated conditions and out-of-range indices add
// nothing, and duplicates only set the same flag again.
std::vector<int> allowedRooms(const ConditionList& goal, const std::vector<int>& via,
                              const sim::GameState& start, const sim::ScriptBlocks& blocks) {
    std::vector<int> rooms = via;
    rooms.push_back(start.room);
    for (const Condition& c : goal) {
        if (c.negate) continue;
        if (c.kind == ConditionKind::room && c.op == "=") rooms.push_back(c.value);
        if (c.kind == ConditionKind::touch && c.value >= 0 &&
            static_cast<std::size_t>(c.value) < blocks.entities.size()) {
            rooms.push_back(blocks.entities[static_cast<std::size_t>(c.value)].room);
        }
        if (c.kind == ConditionKind::near && c.value >= 0 &&
            static_cast<std::size_t>(c.value) < start.objects.size()) {
            rooms.push_back(start.objects[static_cast<std::size_t>(c.value)].room);
        }
    }
    return rooms;
}

// The snapshot is a delta against references_[room] and is freed once the node is expanded, so
// each node is expanded at most once.
struct Node {
    std::int32_t parent = -1;
    std::uint32_t keysOffset = 0;  // into the search's key arena
    std::uint32_t keysCount = 0;
    std::int64_t cost = 0;
    std::uint8_t room = 0;  // the reference the snapshot is encoded against
    bool hasSnapshot = false;
    StateDelta snapshot;
};

struct OpenEntry {
    std::int64_t cost;
    std::uint32_t node;
    // The queue puts the greatest first: lowest cost, then the older node.
    bool operator<(const OpenEntry& o) const {
        return cost != o.cost ? cost > o.cost : node > o.node;
    }
};

// A one-step move's end, seen during the first step of a longer move and kept until its turn.
struct EarlyEnd {
    // unknown means the move must be run. bad means its single step failed. seen means its key was
    // already known. kept means its stored state becomes a node without replaying.
    enum class Kind { unknown, bad, seen, kept };
    Kind kind = Kind::unknown;
    std::uint64_t key = 0;
    sim::GameState state;  // when kept
};

class RouteSearch {
  public:
    RouteSearch(sim::Simulation& simulation, const ConditionList& goal, const std::vector<int>& via)
        : sim_(simulation), goal_(goal), start_(simulation.state()) {
        const Allowance allowance = readAllowance(goal);
        lowloss_ = allowance.lowloss;
        // With energy 40 and the default loss of 10 this is 30, and step rejects any state below
        // 30.
        minEnergy_ = static_cast<int>(start_.energy) - allowance.energyLoss;
        for (int room : allowedRooms(goal, via, start_, simulation.blocks())) {
            if (room >= 0 && room < 256) allowed_[static_cast<std::size_t>(room)] = true;
        }
    }

    // nodeLimit counts every node created, not just the expanded ones. Node 0 is restored from
    // start_ itself, and the others are decoded from their room's reference. Whatever the result,
    // the simulation ends at the start state.
    std::optional<std::vector<InputStep>> run(std::size_t nodeLimit, RouteSearchStats* stats) {
        addStart();
        seen_.insert(routeStateKey(start_, lowloss_));
        bool limitReached = false;
        std::optional<std::vector<InputStep>> route;
        while (!open_.empty()) {
            if (nodes_.size() >= nodeLimit) {
                limitReached = true;
                break;
            }
            const OpenEntry top = open_.top();
            open_.pop();
            Node& node = nodes_[top.node];
            if (!node.hasSnapshot) continue;
            if (top.node == 0) {
                working_ = start_;
            } else {
                decodeState(node.snapshot, references_.at(node.room), working_);
            }
            StateDelta().swap(node.snapshot);
            node.hasSnapshot = false;
            ++expanded_;
            route = expand(top.node);
            if (route) break;
        }
        if (stats) *stats = {nodes_.size(), expanded_, steps_};
        load(start_);
        if (!route) {
            std::printf("  search: %zu states, %s\n", nodes_.size(),
                        limitReached ? "node limit reached" : "all reachable states tried");
        }
        return route;
    }

  private:
    // Loads a state into the simulation, which then runs again if it had stopped. Its drawing is
    // not kept while the search runs, so there are no draw commands to take.
    void load(const sim::GameState& state) { sim_.restore(state); }

    enum class Outcome { fine, bad, goal };

    // Each tick is appended to moveKeys_ for routeTo; the goal is tested only on a state that is
    // not bad.
    Outcome step(InputStep keys) {
        sim_.tick(keys);
        ++steps_;
        moveKeys_.push_back(keys);
        const sim::GameState& s = sim_.state();
        if (!sim_.stopReason().empty() || s.pstate == sim::kDying || s.lives != start_.lives ||
            static_cast<int>(s.energy) < minEnergy_ || s.end_state != 0 || !allowed_[s.room]) {
            return Outcome::bad;
        }
        return evaluateConditions(goal_, s, sim_.blocks()) ? Outcome::goal : Outcome::fine;
    }

    Outcome runMove(const Move& move, int sharer) {
        moveKeys_.clear();
        for (std::size_t i = 0; i < move.keys.size(); ++i) {
            const Outcome o = step(move.keys[i]);
            // The first step's end is recorded for the sharer unless it met the goal, which ends
            // the search anyway.
            if (i == 0 && sharer >= 0 && o != Outcome::goal) keepEarlyEnd(sharer, o);
            if (o != Outcome::fine) return o;
        }
        if (!move.hold) return Outcome::fine;
        // A holding move still off the ground after kHoldLimit steps counts as fine.
        for (int i = 0; i < kHoldLimit && sim_.state().on_ground == 0; ++i) {
            const Outcome o = step(move.holdKeys);
            if (o != Outcome::fine) return o;
        }
        return Outcome::fine;
    }

    // The state is kept only while the seen set could still take it: the set only grows, so a
    // key in it now is refused at the move's turn too.
    void keepEarlyEnd(int move, Outcome outcome) {
        EarlyEnd& e = early_[static_cast<std::size_t>(move)];
        if (outcome == Outcome::bad) {
            e.kind = EarlyEnd::Kind::bad;
            return;
        }
        e.key = routeStateKey(sim_.state(), lowloss_);
        if (seen_.contains(e.key)) {
            e.kind = EarlyEnd::Kind::seen;
            return;
        }
        e.kind = EarlyEnd::Kind::kept;
        e.state = sim_.state();
    }

    // early_ is reset because its entries belong to this node only. Each move starts from working_
    // again, because the previous move left the simulation at its own end. Under lowloss the cost
    // adds 64 per energy point lost, so a four-step move from 40 to 38 energy adds 4 + 128.
    std::optional<std::vector<InputStep>> expand(std::uint32_t index) {
        const std::int64_t cost = nodes_[index].cost;
        const int energy = working_.energy;
        const std::vector<Move>& all = moves();
        for (EarlyEnd& e : early_) e.kind = EarlyEnd::Kind::unknown;
        for (std::size_t m = 0; m < all.size(); ++m) {
            const Move& move = all[m];
            const EarlyEnd& early = early_[m];
            if (early.kind != EarlyEnd::Kind::unknown) {
                // The insert fails when a move earlier in this expansion has already queued the
                // same key.
                if (early.kind != EarlyEnd::Kind::kept || !seen_.insert(early.key)) continue;
                std::int64_t next = cost + static_cast<std::int64_t>(move.keys.size());
                if (lowloss_) next += 64 * (energy - static_cast<int>(early.state.energy));
                addNode(static_cast<std::int32_t>(index), move.keys, next, early.state);
                continue;
            }
            load(working_);
            const Outcome o = runMove(move, sharedFirstSteps()[m]);
            if (o == Outcome::bad) continue;
            if (o == Outcome::goal) return routeTo(index);
            const sim::GameState& s = sim_.state();
            if (!seen_.insert(routeStateKey(s, lowloss_))) continue;
            std::int64_t next = cost + static_cast<std::int64_t>(moveKeys_.size());
            if (lowloss_) next += 64 * (energy - static_cast<int>(s.energy));
            addNode(static_cast<std::int32_t>(index), moveKeys_, next, s);
        }
        return std::nullopt;
    }

    // The start is kept as it is rather than as a reference: a search often starts before the
    // room has been filled, and a reference without its tile cache would make every delta of
    // the room carry the whole cache.
    void addStart() {
        // Node 0 has no keys, cost 0 and an empty snapshot; hasSnapshot only marks it unexpanded.
        Node node;
        node.hasSnapshot = true;
        nodes_.push_back(std::move(node));
        open_.push({0, 0});
    }

    // The first state stored in a room becomes that room's reference, and later states there are
    // deltas against it. The keys go to keyArena_, so a node holds only an offset and a count.
    void addNode(std::int32_t parent, const std::vector<InputStep>& keys, std::int64_t cost,
                 const sim::GameState& s) {
        Node node;
        node.parent = parent;
        node.keysOffset = static_cast<std::uint32_t>(keyArena_.size());
        node.keysCount = static_cast<std::uint32_t>(keys.size());
        keyArena_.insert(keyArena_.end(), keys.begin(), keys.end());
        node.cost = cost;
        node.room = s.room;
        auto ref = references_.find(s.room);
        if (ref == references_.end()) ref = references_.emplace(s.room, stateBytes(s)).first;
        node.snapshot = encodeState(s, ref->second);
        node.hasSnapshot = true;
        const auto index = static_cast<std::uint32_t>(nodes_.size());
        nodes_.push_back(std::move(node));
        open_.push({cost, index});
    }

    // The keys of the chain from the start to the node, then those of the move just made.
    std::vector<InputStep> routeTo(std::uint32_t index) const {
        std::vector<std::uint32_t> chain;
        for (std::int32_t i = static_cast<std::int32_t>(index); i >= 0;
             i = nodes_[static_cast<std::size_t>(i)].parent) {
            chain.push_back(static_cast<std::uint32_t>(i));
        }
        std::vector<InputStep> route;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            const Node& n = nodes_[*it];
            route.insert(route.end(), keyArena_.begin() + n.keysOffset,
                         keyArena_.begin() + n.keysOffset + n.keysCount);
        }
        route.insert(route.end(), moveKeys_.begin(), moveKeys_.end());
        return route;
    }

    sim::Simulation& sim_;
    const ConditionList& goal_;
    const sim::GameState start_;
    bool lowloss_ = false;
    int minEnergy_ = 0;
    bool allowed_[256] = {};

    std::vector<Node> nodes_;
    std::vector<InputStep> keyArena_;
    std::priority_queue<OpenEntry> open_;
    // Keys of every state queued, the start included, are never removed, so a key is queued at
    // most once.
    KeySet seen_;
    std::unordered_map<std::uint8_t, std::vector<std::uint8_t>> references_;

    std::size_t expanded_ = 0;
    std::size_t steps_ = 0;

    sim::GameState working_;
    std::vector<EarlyEnd> early_ = std::vector<EarlyEnd>(moves().size());
    std::vector<InputStep> moveKeys_;
};

}  // namespace

// Room, x, y, vy, pstate and on_ground are packed by multiplying and xor. pcount is included only
// in the stop and swing states, so elsewhere states differing just in it share a key. lowloss
// mixes energy in at bit 50.
std::uint64_t routeStateKey(const sim::GameState& s, bool lowloss) {
    const std::uint64_t room = s.room;
    const std::uint64_t x = static_cast<std::uint16_t>(s.x);
    const std::uint64_t y = static_cast<std::uint16_t>(s.y);
    const std::uint64_t v = static_cast<std::uint8_t>(s.vy);
    const std::uint64_t pstate = s.pstate;
    const bool counted = s.pstate == sim::kStopLeft || s.pstate == sim::kStopRight ||
                         s.pstate == sim::kSwingLeft || s.pstate == sim::kSwingRight;
    const std::uint64_t w = counted ? s.pcount : 0;
    std::uint64_t key =
        ((((((room * 65536 ^ x) * 65536 ^ y) * 256 ^ v) * 256 ^ pstate) * 128 ^ w) * 2) ^
        s.on_ground;
    if (lowloss) key ^= std::uint64_t{s.energy} << 50;
    return key;
}

std::optional<std::vector<sim::InputStep>> findRoute(sim::Simulation& simulation,
                                                     const ConditionList& goal,
                                                     const std::vector<int>& via,
                                                     std::size_t nodeLimit,
                                                     RouteSearchStats* stats) {
    // The search never shows its states: their drawing is not kept while it runs.
    const bool kept = simulation.drawingKept();
    // The earlier drawing flag is put back after the search.
    simulation.keepDrawing(false);
    RouteSearch search(simulation, goal, via);
    std::optional<std::vector<sim::InputStep>> route = search.run(nodeLimit, stats);
    simulation.keepDrawing(kept);
    return route;
}

}  // namespace app

/*
 * Explores the shipped world by running the simulation to find where Wobbert comes to rest in each
 * played room, which rooms lead to which, and where he never settles. Explorer seeds a work list
 * of arrivals (states placed into a room) from the base state, from walking and jumping over room
 * edges, from drops, jumps and walks off the top floors, from what entity scripts do to his
 * position, and from lift stops. run then drains that list, letting each arrival settle with no
 * keys: spots where he stands are kept per room, arrivals that leave become new arrivals, and
 * arrivals that never settle are listed as restless. Every probe first restores a state into the
 * one shared simulation, because each tick changes it. fireDoors finds the entities of a room
 * whose touch scripts can move Wobbert away, and roomsWithoutWayHome searches the room graph
 * backwards from a home room.
 */
#include "landing_spots.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "app/tools/route_search.h"
#include "sim/collision.h"
#include "sim/player.h"
#include "sim/script_opcodes.h"
#include "world/world.h"

namespace landing {

namespace {

using sim::GameState;
using sim::InputStep;

// Passed to tick when no keys are held; settle uses it.
constexpr InputStep kNone = 0;
constexpr InputStep kUp = sim::kInputUp;
constexpr InputStep kLeft = sim::kInputLeft;
constexpr InputStep kRight = sim::kInputRight;
constexpr int kEdgeRight = 280;       // the largest x inside a room
constexpr int kStandingHighest = 96;  // a jump from here (50 pixels up) leaves through the top

// Calls visit for every instruction a thread or touch script starting at `start` can run (jumps
// followed, "setscript" targets included, the shared conversation left out).
void reachableOps(const std::vector<sim::Instruction>& code, std::int32_t start,
                  const std::function<void(const sim::Instruction&)>& visit) {
    // Depth-first work list of code positions; seen stops loops in the jumps from running for
    // ever.
    std::vector<std::int32_t> todo{start};
    std::set<std::int32_t> seen;
    while (!todo.empty()) {
        const std::int32_t p = todo.back();
        todo.pop_back();
        // Positions outside the code (negative targets or running off the end) are skipped, not
        // visited.
        if (p < 0 || p >= (std::int32_t)code.size() || !seen.insert(p).second) continue;
        const sim::Instruction& i = code[static_cast<std::size_t>(p)];
        visit(i);
        // Unconditional jumps follow only their target; conditional jumps and setscript follow
        // both the target and the next instruction; the listed ending ops end the path; everything
        // else falls through to the next instruction.
        switch (i.op) {
            case sim::kJmp:
            case sim::kGoto:
                todo.push_back(i.target);
                break;
            case sim::kJge:
            case sim::kJeqvar:
            case sim::kJflag:
            case sim::kJcarried:
            case sim::kSetscript:
                todo.push_back(i.target);
                todo.push_back(p + 1);
                break;
            case sim::kTemplate:
            case sim::kStop:
            case sim::kYield:
            case sim::kEnd:
            case sim::kEndMarker:
                break;
            default:
                todo.push_back(p + 1);
        }
    }
}

// Both the plain and the ending forms of a native call match, compared by name.
bool isNative(const sim::Instruction& i, const char* name) {
    return (i.op == sim::kNative || i.op == sim::kNativeEnd) &&
           std::string(sim::nativeName(i.native)) == name;
}

// An arrival: the state at the moment Wobbert is in a room he was not in before.
struct Arrival {
    GameState state;
    // The room the arrival came from; -1 for a lift stop, which records no move of its own. The
    // new game uses its own room, so it adds no move.
    int source = -1;
    // A readable trail of how the place was reached, used in failure messages.
    std::string how;
};

class Explorer {
  public:
    Explorer(sim::Simulation& sim, const GameState& base) : sim_(sim), base_(base) {
        sim_.keepDrawing(false);
    }

    // All seeding happens before the loop; the loop then takes arrivals last-in first-out, and
    // arrivals that leave their room push more until nothing is left.
    Landings run(int playedRooms) {
        Landings out;
        todo_.push_back({placed(base_.room, base_.x, base_.y), base_.room, "the new game"});
        for (int room = 0; room < playedRooms; ++room) fromRoom(room);
        fromScripts();
        fromLifts();
        std::set<std::uint64_t> arrived;
        while (!todo_.empty()) {
            Arrival a = std::move(todo_.back());
            todo_.pop_back();
            // Arrivals in backdrop rooms (playedRooms and above) are dropped before any move is
            // recorded.
            if (a.state.room >= playedRooms) continue;
            const int room = a.state.room;
            // The move is recorded before the duplicate check, so a room change found by several
            // routes still enters the graph.
            if (a.source != room) out.moves[a.source].insert(room);
            // The source room is folded into the high bits (room 3 gives 3 << 57), so the same
            // state is settled once for each room it was reached from.
            const std::uint64_t key = app::routeStateKey(a.state, false) ^ (std::uint64_t)a.source
                                                                               << 57;
            if (!arrived.insert(key).second) continue;
            load(a.state);
            switch (settle(600)) {
                case Settled::stood: {
                    // The same standing state is kept once per room, compared by route state key.
                    auto& list = out.spots[room];
                    const std::uint64_t at = app::routeStateKey(st(), false);
                    const bool known = std::any_of(list.begin(), list.end(), [&](const Spot& s) {
                        return app::routeStateKey(s.state, false) == at;
                    });
                    if (!known) list.push_back({st(), a.how});
                    break;
                }
                case Settled::left:
                    // Leaving while settling is followed as a new arrival, with this room as its
                    // source and the trail extended.
                    todo_.push_back(
                        {st(), room, a.how + ", then on into room " + std::to_string(st().room)});
                    break;
                case Settled::restless:
                    out.restless.push_back({st(), a.how});
                    break;
                case Settled::died:
                    break;
            }
        }
        // Lift connections, known only through moves_, are merged in; restless drops from
        // topFloors are appended after those found in the loop.
        for (const auto& [from, tos] : moves_) out.moves[from].insert(tos.begin(), tos.end());
        out.restless.insert(out.restless.end(), restless_.begin(), restless_.end());
        return out;
    }

  private:
    enum class Settled { stood, left, died, restless };

    GameState& st() { return sim_.state(); }
    void load(const GameState& s) { sim_.restore(s); }
    bool tick(InputStep k) { return sim_.tick(k); }
    // A lost life counts as well as the dying state, so a death that skips straight to a respawn
    // is still caught.
    bool dead() { return st().pstate == sim::kDying || st().dying[0] || st().lives != base_.lives; }
    bool standing() { return st().pstate == sim::kStanding && st().on_ground; }
    // Standing on sinking ground is no place to stay: the ground lets him through in the end.
    bool sinking() {
        // Looks one pixel row below the 24-pixel body; the first foot offset over a non-zero
        // attribute decides, and only attribute 3 counts as sinking.
        for (int dx : sim::kFeetOffsets) {
            const int a = attribute(st().room, st().x + dx, st().y + 24);
            if (a != 0) return a == 3;
        }
        return false;
    }

    GameState placed(int room, int x, int y) const {
        // Everything but the position and the fields reset below comes from base_, so its flags,
        // objects and lives carry into every probe.
        GameState s = base_;
        s.room = static_cast<std::uint8_t>(room);
        s.x = static_cast<std::int16_t>(x);
        s.y = static_cast<std::int16_t>(y);
        s.vy = 0;
        s.pstate = sim::kSettle;
        s.pcount = 0;
        s.room_entry_pending = 1;
        s.respawn_pending = 0;
        s.checkpoint.x = s.x;
        s.checkpoint.y = s.y;
        // The checkpoint is moved to the new spot along with the position.
        s.checkpoint.room = s.room;
        return s;
    }

    // The collision attribute at a point of a room's play area (y from the top of the screen).
    int attribute(int room, int px, int py) const {
        // The play area is 320 wide and lies from y 40 to 199; points outside it read as 0. Cells
        // are 8 by 8, so (100, 60) reads row 2, column 12.
        if (px < 0 || px >= 320 || py < 40 || py >= 200) return 0;
        return sim_.cellAttribute(room, (py - 40) / 8, px / 8);
    }
    // Whether the player's body at (x, y) is clear of solid ground, so he may be put there.
    bool bodyFree(int room, int x, int y) const {
        // Only attribute 1 blocks a body; it is tested at every foot offset and at four heights
        // down the body.
        for (int dx : sim::kFeetOffsets)
            for (int dy : {0, 8, 16, 23})
                if (attribute(room, x + dx, y + dy) == 1) return false;
        return true;
    }

    // No keys until Wobbert stands, leaves the room, dies or `limit` ticks pass.
    Settled settle(int limit) {
        // Death is tested before a room change and a room change before standing, so a tick that
        // both kills and changes room counts as a death.
        const int room = st().room;
        for (int t = 0; t < limit; ++t) {
            if (!tick(kNone) || dead()) return Settled::died;
            if (st().room != room) return Settled::left;
            if (standing() && !sinking()) return Settled::stood;
        }
        return Settled::restless;
    }
    // Holds the keys until the room changes (an arrival), or `limit` ticks pass.
    bool holdUntilLeft(InputStep keys, int limit) {
        const int room = st().room;
        for (int t = 0; t < limit; ++t) {
            if (!tick(keys) || dead()) return false;
            if (st().room != room) return true;
        }
        return false;
    }
    void arrive(int source, const std::string& how) { todo_.push_back({st(), source, how}); }

    // Where Wobbert comes to rest when dropped at each x from the top of the room: the top floors,
    // from which he can jump up or walk off; drops that leave the room (through the floor, or on
    // a balloon from a pad, which starts its ride the moment he stands on it) are arrivals
    // elsewhere, and a drop after which he never stands again is restless.
    std::vector<GameState> topFloors(int room) {
        std::vector<GameState> floors;
        // Every second x from 0 to 280 (141 columns); for each, y moves down from 40 in steps of 4
        // until the body fits, giving up below 168.
        for (int x = 0; x <= kEdgeRight; x += 2) {
            int y = 40;  // below the ceiling, where there is one
            while (y <= 168 && !bodyFree(room, x, y)) y += 4;
            if (y > 168) continue;
            load(placed(room, x, y));
            const std::string how =
                "dropping into room " + std::to_string(room) + " at x " + std::to_string(x);
            // 300 ticks settle an ordinary drop; only a drop still unsettled then gets up to 6000
            // more.
            Settled r = settle(300);
            if (r == Settled::restless) r = settle(6000);  // a balloon ride takes a while
            if (r == Settled::stood && st().room == room) floors.push_back(st());
            // Standing in another room means something carried him there, which is an arrival
            // rather than a floor of this room.
            if (r == Settled::stood && st().room != room) arrive(room, how + ", carried away");
            if (r == Settled::left) arrive(room, how);
            if (r == Settled::restless) restless_.push_back({st(), how});
        }
        return floors;
    }

    void fromRoom(int room) {
        const world::Room& r = sim_.world().rooms[static_cast<std::size_t>(room)];
        using Kind = world::Exit::Kind;
        // Edges are tried only on sides with an exit, and floors only when the room has an exit up
        // or down.
        if (r.left.kind != Kind::none) overTheEdge(room, 0);
        if (r.right.kind != Kind::none) overTheEdge(room, kEdgeRight);
        if (r.up.kind == Kind::none && r.down.kind == Kind::none) return;
        const std::vector<GameState> floors = topFloors(room);
        for (const GameState& f : floors) {
            // Walking off is tried only from floors at x divisible by 8, which cuts the probes to
            // a quarter.
            if (r.down.kind != Kind::none && f.x % 8 == 0) {
                for (InputStep dir : {kLeft, kRight}) {
                    load(f);
                    if (holdUntilLeft(dir, 150))
                        arrive(room, "walking off a floor of room " + std::to_string(room));
                }
            }
            // Jumps up are tried only from floors high enough for a jump to leave through the top,
            // in three directions.
            if (r.up.kind != Kind::none && f.y <= kStandingHighest) {
                for (InputStep keys : {kUp, InputStep(kUp | kLeft), InputStep(kUp | kRight)}) {
                    load(f);
                    if (holdUntilLeft(keys, 80))
                        arrive(room, "jumping up out of room " + std::to_string(room) + " from x " +
                                         std::to_string(f.x));
                }
            }
        }
    }

    // Walking and running jumps out of the room over its left (x 0) or right edge.
    void overTheEdge(int room, int edge) {
        // Starts are found by placing him at the edge x at each y from 40 to 168 in steps of 4,
        // keeping those that settle standing exactly on the edge.
        const InputStep out = edge == 0 ? kLeft : kRight;
        const InputStep in = edge == 0 ? kRight : kLeft;
        std::vector<int> heights;
        for (int y0 = 40; y0 <= 168; y0 += 4) {
            if (!bodyFree(room, edge, y0)) continue;
            load(placed(room, edge, y0));
            if (settle(80) != Settled::stood || st().room != room || st().x != edge) continue;
            // Each distinct standing height is probed once, however many start heights lead to it.
            if (std::find(heights.begin(), heights.end(), st().y) != heights.end()) continue;
            heights.push_back(st().y);
            const GameState spot = st();
            const std::string side = edge == 0 ? "left" : "right";
            const std::string from = " over the " + side + " edge of room " + std::to_string(room) +
                                     " at y " + std::to_string(spot.y);
            load(spot);
            if (holdUntilLeft(out, 8)) arrive(room, "walking" + from);
            // Run-ups of 0 to 80 pixels in steps of 8: he walks inward for back / 2 ticks (40
            // gives 20 ticks), settles, then holds out and up for up to 120 ticks.
            for (int back = 0; back <= 80; back += 8) {
                load(spot);
                bool ok = true;
                for (int t = 0; t < back / 2 && ok; ++t) ok = tick(in) && st().room == room;
                if (!ok || settle(60) != Settled::stood || st().room != room) continue;
                if (holdUntilLeft(InputStep(out | kUp), 120))
                    arrive(room, "jumping" + from + " from " + std::to_string(back) + " pixels in");
            }
        }
    }

    // What the scripts do to Wobbert's place: teleports, pushes, flashes, rides and throws.
    void fromScripts() {
        // Without a touch box the range is the entity's own position; with one it widens to the
        // player positions at which the box runs.
        const sim::ScriptBlocks& blocks = sim_.blocks();
        for (std::size_t k = 0; k < blocks.entities.size(); ++k) {
            const sim::ScriptEntity& e = blocks.entities[k];
            if (e.room >= sim_.roomCount()) continue;
            // The player positions in which the entity's touch box runs.
            int x0 = 8 * e.x8, x1 = x0, y0 = 8 * e.y8, y1 = y0;
            if (e.touch >= 0) {
                const sim::TouchBox& b = blocks.touchBoxes[static_cast<std::size_t>(e.touch)];
                // Example: x8 10, dx 0, w 2 gives x from 52 to 84.
                x0 = 8 * e.x8 + b.dx - 28;
                x1 = 8 * e.x8 + b.dx + 8 * b.w - 12;
                y0 = 8 * e.y8 + b.dy - 22;
                y1 = 8 * e.y8 + b.dy + 8 * b.h - 5;
                reachableOps(blocks.instructions, b.code, [&](const sim::Instruction& i) {
                    scriptEffect(e.room, i, x0, x1, y0, y1,
                                 "the touch box of entity " + std::to_string(k));
                });
            }
            if (e.step >= 0)
                reachableOps(blocks.instructions, e.step, [&](const sim::Instruction& i) {
                    scriptEffect(e.room, i, x0, x1, y0, y1,
                                 "the thread of entity " + std::to_string(k));
                });
        }
    }

    void scriptEffect(int room, const sim::Instruction& i, int x0, int x1, int y0, int y1,
                      const std::string& by) {
        // A non-negative script argument is used as a fixed value; a negative one makes the range
        // be walked in steps of 4.
        auto each = [](int fixed, int lo, int hi, const std::function<void(int)>& f) {
            if (fixed >= 0) return f(fixed);
            for (int v = lo; v <= hi; v += 4) f(v);
        };
        if (i.op == sim::kTeleport) {
            // Only the low seven bits name the target room.
            const int to = i.args[0] & 0x7F;
            each(i.args[1], std::max(0, x0), std::min(kEdgeRight, x1), [&](int x) {
                each(i.args[2], std::max(40, y0), std::min(176, y1), [&](int y) {
                    todo_.push_back({placed(to, x, y), room, "a teleport by " + by});
                });
            });
            return;
        }
        if (i.op != sim::kNative && i.op != sim::kNativeEnd) return;
        const std::string name = sim::nativeName(i.native);
        // A push puts him at x 243, tried at every fourth y of the box's range.
        if (name == "set_x_243") {
            for (int y = std::max(40, y0); y <= std::min(176, y1); y += 4)
                todo_.push_back({placed(room, 243, y), room, "a push by " + by});
        } else if (name == "flash_to_room_61") {
            // Both flash pads are seeded at fixed places, whichever entity's script called the
            // native.
            todo_.push_back({placed(62, 28, 40), 61, "the flash pad of room 61"});
            todo_.push_back({placed(61, 36, 80), 62, "the flash pad of room 62"});
        } else if (name == "jump_left" || name == "jump_right") {
            // Throws start at the top of the play area, at every second x of the range where the
            // body fits.
            for (int x = std::max(0, x0); x <= std::min(kEdgeRight, x1); x += 2)
                if (bodyFree(room, x, 40))
                    todo_.push_back({placed(room, x, 40), room, "a throw by " + by});
        } else if (name == "ride_left" || name == "ride_right") {
            ride(room);
        }
    }

    // The balloon: dropped onto the pad, Wobbert stands still and the pad's thread starts a ride,
    // which the drops of topFloors follow to where it sets him down.
    void ride(int room) { topFloors(room); }

    // The player-operated lifts: standing on the cage at each of its stops.
    void fromLifts() {
        // Each stop takes two entries of stops: its y at s + 2 and its room at s + 3; a y of 255
        // ends the list. Only lifts of type 0 are taken.
        const auto& lifts = sim_.world().lifts;
        const auto& stops = sim_.liftStops();
        auto stopY = [&](int s) {
            return s + 2 < (int)stops.size() ? stops[(std::size_t)s + 2] : 255;
        };
        for (std::size_t i = 0; i < lifts.size(); ++i) {
            const world::Lift& l = lifts[i];
            if (l.type != 0) continue;
            int first = l.startStop;
            while (first >= 2 && stopY(first - 2) != 255) first -= 2;
            std::vector<int> rooms;
            for (int s = first; stopY(s) != 255; s += 2) rooms.push_back(stops[(std::size_t)s + 3]);
            for (int s = first, n = 0; stopY(s) != 255; s += 2, ++n) {
                const int room = rooms[(std::size_t)n];
                // The cage carries him between all its stops, so every stop room is recorded as
                // reachable from every other stop room.
                for (int other : rooms)
                    if (other != room) moves_[other].insert(room);
                // He is centred on the cage: a width of 56 puts him 8 pixels in from the lift's x.
                GameState g = placed(room, l.x + (l.width - 40) / 2, stopY(s) + l.top);
                // The lift is moved to the same stop, so the cage is under him when the arrival
                // settles.
                g.lifts[i].y = static_cast<std::int16_t>(stopY(s));
                g.lifts[i].room = static_cast<std::uint8_t>(room);
                g.lifts[i].stop = static_cast<std::uint8_t>(s);
                todo_.push_back({g, -1,
                                 "the lift " + std::to_string(i) + " at its stop in room " +
                                     std::to_string(room)});
            }
        }
    }

    sim::Simulation& sim_;
    GameState base_;
    std::vector<Arrival> todo_;
    std::map<int, std::set<int>> moves_;  // room changes known without an arrival of their own
    std::vector<Spot> restless_;          // rides that never set Wobbert down
};

}  // namespace

// A new Explorer is made for each call; the simulation is left in whatever state the last probe
// left it.
Landings findLandings(sim::Simulation& simulation, const sim::GameState& base, int playedRooms) {
    return Explorer(simulation, base).run(playedRooms);
}

// Returns entity indices, not room numbers: those of the room whose touch code can reach a
// teleport or the flash native.
std::vector<int> fireDoors(const sim::Simulation& simulation, int room) {
    std::vector<int> out;
    const sim::ScriptBlocks& blocks = simulation.blocks();
    for (std::size_t k = 0; k < blocks.entities.size(); ++k) {
        const sim::ScriptEntity& e = blocks.entities[k];
        if (e.room != room || e.touch < 0) continue;
        bool door = false;
        reachableOps(blocks.instructions, blocks.touchBoxes[static_cast<std::size_t>(e.touch)].code,
                     [&](const sim::Instruction& i) {
                         door = door || i.op == sim::kTeleport || isNative(i, "flash_to_room_61");
                     });
        if (door) out.push_back(static_cast<int>(k));
    }
    return out;
}

// Builds the room graph backwards and searches it from home; moves from source -1 add their target
// as a room but no edge.
std::vector<int> roomsWithoutWayHome(const Landings& landings, int home) {
    std::map<int, std::set<int>> back;
    std::set<int> rooms;
    for (const auto& [from, tos] : landings.moves) {
        if (from >= 0) rooms.insert(from);
        for (int to : tos) {
            rooms.insert(to);
            if (from >= 0) back[to].insert(from);
        }
    }
    for (const auto& [room, spots] : landings.spots) rooms.insert(room);
    // Rooms from which home is reachable. With moves 5 to 6 and 6 to home, the search reaches 6
    // and then 5.
    std::set<int> home_{home};
    std::vector<int> todo{home};
    while (!todo.empty()) {
        const int r = todo.back();
        todo.pop_back();
        for (int from : back[r])
            if (home_.insert(from).second) todo.push_back(from);
    }
    std::vector<int> out;
    // Rooms come out in ascending order, because they are read from a set.
    for (int r : rooms)
        if (!home_.contains(r)) out.push_back(r);
    return out;
}

}  // namespace landing

#include "sim/movement.h"

#include <string>

#include "sim/collision.h"
#include "sim/lifts.h"
#include "sim/simulation.h"
#include "world/world.h"

namespace sim {

namespace {

std::uint8_t exitByte(const world::Exit& exit) {
    switch (exit.kind) {
        case world::Exit::Kind::room:
            return static_cast<std::uint8_t>(exit.target & 0xFF);
        case world::Exit::Kind::door:
            return static_cast<std::uint8_t>((0x80 + exit.target) & 0xFF);
        case world::Exit::Kind::none:
            break;
    }
    return 255;
}

// Not an attribute: what fall finds under the feet at the bottom of a room without an exit down.
constexpr int kBottomEdge = 255;

// The DOS game snapped to the 8-pixel grid and then set the low bits.
std::int16_t snapX(std::int16_t x, int remainder) {
    return static_cast<std::int16_t>((x & ~7) | remainder);
}

}  // namespace

std::uint8_t exitValue(const Simulation& sim, Side side) {
    const std::uint8_t room = sim.state().room;
    if (room >= sim.roomCount()) throw Simulation::NotModelled("room " + std::to_string(room));
    const world::Room& r = sim.world().rooms[room];
    switch (side) {
        case Side::up:
            return exitByte(r.up);
        case Side::down:
            return exitByte(r.down);
        case Side::left:
            return exitByte(r.left);
        case Side::right:
            return exitByte(r.right);
    }
    return 255;
}

bool headRoom(const Simulation& sim) {
    for (int dx : kFeetOffsets) {
        if (collisionAt(sim, dx, -1).attribute == kAttributeSolid) return false;
    }
    return true;
}

int fall(Simulation& sim) {
    GameState& s = sim.state();
    if (s.vy != 16) ++s.vy;
    // Arithmetic shift: rising speeds round away from zero.
    const int d = (s.vy + 2) >> 2;
    const std::int16_t oldY = s.y;
    s.y = static_cast<std::int16_t>(s.y + d);
    if (d < 0) {
        if (s.y < 40) {
            const std::uint8_t up = exitValue(sim, Side::up);
            if (up != 255) {
                s.y = 176;
                s.room = up;
                return kFalling;
            }
            s.y = 40;
        }
        for (int dx : kFeetOffsets) {
            if (collisionAt(sim, dx, 0).attribute == kAttributeSolid) {
                s.y = static_cast<std::int16_t>((s.y & ~7) + 8);
                break;
            }
        }
        // A bump on the ceiling does not stop the rise: vy keeps counting.
        return kFalling;
    }
    if (s.current_lift >= 0 && static_cast<std::size_t>(s.current_lift) < s.lifts.size() &&
        s.lifts[static_cast<std::size_t>(s.current_lift)].room == s.room &&
        standOnLift(sim, oldY)) {
        return kOnLift;
    }
    int a = kAttributeEmpty;
    if (s.y < 176) {
        for (int dx : kFeetOffsets) {
            a = collisionAt(sim, dx, 24).attribute;
            if (a != kAttributeEmpty) break;
        }
        if (a == kAttributeEmpty) return kFalling;
    } else {
        const std::uint8_t down = exitValue(sim, Side::down);
        if (down != 255) {
            s.y = 40;
            s.room = down;
            return kFalling;
        }
        s.y = 176;
        a = kBottomEdge;
    }
    s.vy = 0;
    if (a == kAttributeSinking) {
        // A sinking floor lets the player down one pixel every other step, off the grid.
        if (s.frame_counter & 1) ++s.y;
    } else {
        s.y = static_cast<std::int16_t>(s.y & ~7);
    }
    return a == kBottomEdge ? kOnEdge : kLanded;
}

bool walkStep(Simulation& sim, bool left) {
    GameState& s = sim.state();
    if (left) {
        s.x = static_cast<std::int16_t>(s.x - 2);
        if (s.x < 0) {
            s.x = 0;
            const std::uint8_t exit = exitValue(sim, Side::left);
            if (exit != 255) {
                s.x = 280;
                s.room = exit;
            }
            return true;
        }
    } else {
        s.x = static_cast<std::int16_t>(s.x + 2);
        if (s.x > 280) {
            s.x = 280;
            const std::uint8_t exit = exitValue(sim, Side::right);
            if (exit != 255) {
                s.x = 0;
                s.room = exit;
            }
            return true;
        }
    }
    // The two sides probe at different heights and snap to different grid positions.
    const int probeX = left ? 9 : 30;
    const int remainder = left ? 6 : 2;
    const int wallYs[2][3] = {{3, 8, 15}, {3, 7, 15}};
    for (int dy : wallYs[left ? 1 : 0]) {
        if (collisionAt(sim, probeX, dy).attribute == kAttributeSolid) {
            s.x = snapX(s.x, remainder);
            return true;
        }
    }
    const std::uint8_t a = collisionAt(sim, probeX, 23).attribute;
    if (a != kAttributeSolid && a != kAttributeStep) return true;
    if (s.y > 40 && s.vy == 0) {
        // Climbing: one pixel up and, taking back one of the two, one pixel forward.
        s.y = static_cast<std::int16_t>(s.y - 1);
        s.x = static_cast<std::int16_t>(s.x + (left ? 1 : -1));
        return false;
    }
    s.x = snapX(s.x, remainder);
    return true;
}

}  // namespace sim

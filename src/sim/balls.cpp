#include <algorithm>

#include "sim/actors.h"
#include "sim/collision.h"
#include "sim/energy.h"
#include "sim/player.h"
#include "sim/records.h"
#include "sim/simulation.h"
#include "world/world.h"

// The balls that bounce down through the three stacked ball rooms. A ball's y runs from 0 to 479
// over rooms 27 (top), 26 and 25 (bottom), 160 per room; range_a is its vertical speed.

namespace sim {

namespace {

constexpr int kBallsBottom = 480;
constexpr int kTopSpeed = 20;
constexpr int kTopBounce = -17;

// Whether the ball meets a wall at (dx, dy) from its position: the top-left attribute of the tile
// there is not empty.
bool ballWall(const Simulation& sim, const ActorRecord& ball, int dx, int dy) {
    const auto b = static_cast<std::uint16_t>(ball.y + dy);
    if (b >= kBallsBottom) return false;
    int room = 25;
    int row = (b - 320) / 16;
    if (b < 160) {
        room = 27;
        row = b / 16;
    } else if (b < 320) {
        room = 26;
        row = (b - 160) / 16;
    }
    // Pixel columns are unsigned 16-bit numbers, as in every collision test of the DOS game.
    const auto column = static_cast<std::uint16_t>(ball.x + dx) / 16;
    return tableAttribute(sim, room, row, column, 0) != kAttributeEmpty;
}

void ballVertical(const Simulation& sim, ActorRecord& ball) {
    int v = ball.range_a;
    int bounce = kTopBounce;
    if (v != kTopSpeed) {
        bounce = 2 - v;
        ++v;
        ball.range_a = static_cast<std::int16_t>(v);
    }
    ball.y = static_cast<std::int16_t>(ball.y + ((v + 4) >> 3));
    if (static_cast<std::uint16_t>(ball.y) >= kBallsBottom) {
        ball.state = 0;  // gone; "spawn_ball" may reuse the record
    } else if (ballWall(sim, ball, 0, 15) || ballWall(sim, ball, 15, 15)) {
        ball.y = static_cast<std::int16_t>(static_cast<std::uint16_t>(ball.y - 1) & 0xFFF0);
        // Slow balls stop bouncing and roll.
        ball.range_a = static_cast<std::int16_t>(v >= 3 ? bounce : 0);
    }
}

}  // namespace

void updateBall(Simulation& sim, ActorRecord& ball) {
    const bool right = ball.state == 2;
    ball.anim = static_cast<std::uint8_t>(ball.anim + (right ? 1 : -1));
    ballVertical(sim, ball);
    const int dx = right ? 16 : -1;
    if (ballWall(sim, ball, dx, 0) || ballWall(sim, ball, dx, 15)) {
        if (ball.state == 2) {
            ball.state = 1;
        } else if (ball.state == 1) {
            ball.state = 2;
        }
        return;
    }
    if (right) {
        ++ball.x;
    } else if (ball.x > 0) {
        --ball.x;
    }
    ball.frame = static_cast<std::uint8_t>(ball.frame + ((ball.anim / 8) % 4));
}

void updateBalls(Simulation& sim) {
    for (ActorRecord& ball : sim.state().pool2) updateActor(sim, ball);
}

void batCheck(Simulation& sim) {
    GameState& s = sim.state();
    const auto& rooms = sim.world().rules.ballRooms;
    const auto last = std::find(rooms.rbegin(), rooms.rend(), s.room);
    if (last == rooms.rend()) return;
    const auto i = rooms.rend() - last - 1;
    if (i > 2) return;
    // The ball coordinate of the top of this room's play area, minus 40.
    constexpr int kOffsets[3] = {280, 120, -40};
    const int offset = kOffsets[i];
    const int bat = sim.world().rules.batObject;
    for (std::size_t k = 0; k < s.pool2.size(); ++k) {
        const ActorRecord& ball = s.pool2[k];
        if (ball.state == 0) continue;
        const int dy = s.y - ball.y + 22 + offset;
        const int dx = s.x - ball.x + 28;
        if (dy < 0 || dy > 33 || dx < 0 || dx > 32) continue;
        const int d = s.x - ball.x + 11;
        const bool batHeld = bat >= 0 && static_cast<std::size_t>(bat) < s.objects.size() &&
                             s.objects[static_cast<std::size_t>(bat)].room == 0xFE;
        if (!batHeld || !s.on_ground) {
            takeEnergyEvenSteps(sim);
            continue;
        }
        const auto ballIndex = static_cast<std::int32_t>(k);
        if ((s.pstate == kSwingLeft || s.pstate == kSwingRight) && ballIndex == s.batted) {
            continue;  // already swinging at it
        }
        int e = 1;
        if (s.pstate == kStanding) {
            e = d + 1 < 0 ? 1 : 0;
        } else if (s.pstate == kWalkLeft) {
            e = 0;
        }
        s.batted = ballIndex;
        s.pcount = 0;
        s.pstate = static_cast<std::uint8_t>(kSwingLeft + e);
        return;
    }
}

}  // namespace sim

/*
 * Moves the lifts and the player riding them, using the lift stop table from sim.liftStops(),
 * where a lift's stop is an offset into that table. selectCurrentLift stores an index in
 * current_lift. currentLift re-checks that index, and standOnLift, liftControl and
 * updateChandelier act only through it. updateRoom29Lift works on the fixed third record, whoever
 * is in the room. liftControl either continues a lift towards its stop or picks the next stop, and
 * then moves it by one liftMoveStep, which also carries the player.
 */
#include "sim/lifts.h"

#include <algorithm>

#include "sim/simulation.h"
#include "world/world.h"

namespace sim {

namespace {

// Fixed in the DOS game's logic: the chandelier falls once object 66 has been picked up.
constexpr std::size_t kChandelierObject = 66;

// An index outside the table reads as 255, the same value liftControl treats as "no stop there".
std::uint8_t stopByte(const Simulation& sim, int index) {
    const auto& table = sim.liftStops();
    return index >= 0 && index < std::ssize(table) ? table[static_cast<std::size_t>(index)] : 255;
}

// Null when selectCurrentLift found no lift (current_lift is -1) or the index has gone out of
// range.
LiftRecord* currentLift(GameState& s) {
    if (s.current_lift < 0 || static_cast<std::size_t>(s.current_lift) >= s.lifts.size()) {
        return nullptr;
    }
    return &s.lifts[static_cast<std::size_t>(s.current_lift)];
}

}  // namespace

std::uint8_t liftStopY(const Simulation& sim, int stop) {
    return stopByte(sim, stop + 2);
}
std::uint8_t liftStopRoom(const Simulation& sim, int stop) {
    return stopByte(sim, stop + 3);
}

// Reset first, so a room without a lift ends with none; the first matching record wins.
void selectCurrentLift(Simulation& sim) {
    GameState& s = sim.state();
    s.current_lift = -1;
    for (std::size_t i = 0; i < s.lifts.size(); ++i) {
        const std::uint8_t room = s.lifts[i].room;
        if (room == s.room || (s.room == 29 && room == 30) || (s.room == 30 && room == 29)) {
            s.current_lift = static_cast<std::int32_t>(i);
            return;
        }
    }
}

// Lands only if this step crossed the lift's top line, lift->y + top. Example: lift y 100, top 16,
// oldY 114, s.y 118 gives 14 <= 16 and 18 >= 16, so y snaps to 116.
bool standOnLift(Simulation& sim, std::int16_t oldY) {
    GameState& s = sim.state();
    const LiftRecord* lift = currentLift(s);
    if (lift == nullptr) return false;
    const int top = lift->top;
    if (oldY - lift->y > top || s.y - lift->y < top) return false;
    if (s.x < lift->x - 29 || s.x > lift->x + lift->width - 11) return false;
    s.y = static_cast<std::int16_t>(lift->y + top);
    s.vy = 0;
    return true;
}

// Returns true when the lift moved. A lift still short of its stop's y keeps moving with no input.
// Starting from a stop needs the switch entity's var to be nonzero.
bool liftControl(Simulation& sim) {
    GameState& s = sim.state();
    LiftRecord* lift = currentLift(s);
    if (lift == nullptr) return false;
    if (lift->type != 0 || s.x < lift->x - 4 || s.x > lift->x + 12) return false;
    if (liftStopY(sim, lift->stop) != lift->y) {
        liftMoveStep(sim, *lift);
        return true;
    }
    const int entity = sim.world().rules.liftSwitchEntity;
    if (entity < 0 || static_cast<std::size_t>(entity) >= s.entities.size() ||
        s.entities[static_cast<std::size_t>(entity)].var == 0) {
        return false;
    }
    // Only exactly up or exactly down works the lift; up with a direction does not.
    const bool up = s.input[0] == kInputUp;
    if (!up && s.input[0] != kInputDown) return false;
    // Stops lie 2 bytes apart; the uint8_t wraps below 0.
    const auto next = static_cast<std::uint8_t>(lift->stop + (up ? 2 : -2));
    if (liftStopY(sim, next) == 255) return false;
    lift->stop = next;
    lift->dir = up ? 1 : 0;
    liftMoveStep(sim, *lift);
    return true;
}

// Clearing up and down from input[0] means the held press does not select another stop while the
// ride goes on.
void liftMoveStep(Simulation& sim, LiftRecord& lift) {
    GameState& s = sim.state();
    s.input[0] &= static_cast<std::uint8_t>(~(kInputUp | kInputDown));
    s.redraw_lift = 2;
    const bool up = lift.dir == 1;
    // At the room edge the player wraps by 136 and the lift shifts with him. Example going up: s.y
    // 40 and lift.y 56 become 176 and 192, and both take the stop's room.
    if ((up && s.y == 40) || (!up && s.y == 176)) {
        // Player and lift go through the top or bottom of the room together.
        s.y = up ? 176 : 40;
        lift.y = static_cast<std::int16_t>(lift.y + (up ? 136 : -136));
        lift.room = liftStopRoom(sim, lift.stop);
        s.room = lift.room;
        return;
    }
    const int d = up ? -1 : 1;
    lift.y = static_cast<std::int16_t>(lift.y + d);
    s.y = static_cast<std::int16_t>(s.y + d);
}

// Does nothing once the lift's room and y both match its stop. dir 0 moves down (+1) and any other
// value moves up (-1).
void updateRoom29Lift(Simulation& sim) {
    GameState& s = sim.state();
    if (s.lifts.size() <= kRoom29LiftRecord) return;
    LiftRecord& lift = s.lifts[kRoom29LiftRecord];
    const std::uint8_t stopY = liftStopY(sim, lift.stop);
    const std::uint8_t stopRoom = liftStopRoom(sim, lift.stop);
    if (stopRoom == lift.room && stopY == lift.y) return;
    // The lift leaves one edge and re-enters at the other. Example: h 24 gives a limit of 16, so
    // going down it reaches y 200 and reappears at 16 in the stop's room.
    const auto limit = static_cast<std::int8_t>(40 - lift.h);
    s.redraw_lift = 2;
    if (lift.dir == 0) {
        lift.y = static_cast<std::int16_t>(lift.y + 1);
        // The arrival test also needs the room to match, so it fires only after the lift has
        // wrapped into the stop's room.
        if (lift.y == stopY && stopRoom == lift.room) {
            s.flags[14] = 1;
            lift.type = 1;
            s.redraw_lift = 2;
            // Arriving downwards lets the walker out.
            s.mover.frame = 0;
            s.mover.x = static_cast<std::int16_t>(lift.x + 24);
            s.mover.y = static_cast<std::int16_t>(lift.y - 20);
        }
        if (lift.y >= 200) {
            lift.y = limit;
            lift.room = stopRoom;
        }
    } else {
        lift.y = static_cast<std::int16_t>(lift.y - 1);
        if (lift.y == stopY && stopRoom == lift.room) s.flags[13] = 1;
        if (lift.y <= limit) {
            lift.y = 200;
            lift.room = stopRoom;
        }
    }
}

// Speed rises by one per call to 16, and y grows by (speed + 2) >> 2: speed 1 adds 0, speed 2 adds
// 1, speed 16 adds 4. The lift stops at y 136.
void updateChandelier(Simulation& sim) {
    GameState& s = sim.state();
    LiftRecord* lift = currentLift(s);
    if (lift == nullptr || lift->type != 3) return;
    if (s.objects.size() > kChandelierObject && s.objects[kChandelierObject].picked) {
        if (s.chandelier_speed < 16) ++s.chandelier_speed;
        const int y = lift->y + ((s.chandelier_speed + 2) >> 2);
        lift->y = static_cast<std::int16_t>(std::min(y, 136));
    } else {
        s.chandelier_speed = 0;
    }
}

}  // namespace sim

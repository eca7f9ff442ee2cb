#include <string>
#include <utility>

#include "sim/actors.h"
#include "sim/interpreter.h"
#include "sim/simulation.h"

namespace sim {

StateSnapshot Simulation::snapshot() const {
    if (!keepDrawing_) return nullptr;
    return std::make_shared<const GameState>(state_);
}

void Simulation::roomFill() {
    GameState& s = state_;
    // A script can move the player into a room the world lacks (or leave a door number in
    // `room`) and draw before the room entry refuses it.
    if (s.room >= roomCount_) throw NotModelled("room " + std::to_string(s.room));
    s.tile_cache[s.back_page & 1] = roomPages_[s.room];
    appendCommand(kDrawRoom).p1 = s.room;
}

std::vector<DrawItem> Simulation::inventoryItems() const {
    std::vector<DrawItem> items;
    items.reserve(state_.inventory.size());
    for (std::int32_t slot : state_.inventory) {
        if (slot < 0) {
            items.push_back({-1, 0, 0});
            continue;
        }
        if (static_cast<std::size_t>(slot) >= state_.objects.size()) {
            throw NotModelled("object " + std::to_string(slot));
        }
        items.push_back({state_.objects[static_cast<std::size_t>(slot)].graphic, 0, 0});
    }
    return items;
}

void Simulation::redraw() {
    GameState& s = state_;
    s.redraw_lift = 2;
    roomFill();
    runEntities(*this);
    DrawCommand& objects = appendCommand(kDrawObjects);
    for (const ObjectRecord& o : s.objects) {
        if (o.room == s.room) objects.items.push_back({o.graphic, o.x8, o.y});
    }
    liftRedraw();
    std::vector<DrawItem> inventory = inventoryItems();  // may stop the step: before the command
    DrawCommand& panel = appendCommand(kDrawPanel);
    panel.p1 = s.room;
    panel.p2 = s.lives;
    panel.p3 = s.energy;
    panel.p4 = s.score;
    panel.items = std::move(inventory);
    s.redraw_score = 0;
}

void Simulation::pageFlip() {
    state_.back_page ^= 1;
    appendCommand(kDrawFlip);
}

// The DOS game drew both video pages; the script entities run in each of the two redraws.
void Simulation::fullRedraw() {
    redraw();
    pageFlip();
    redraw();
}

void Simulation::liftRedraw() {
    GameState& s = state_;
    if (s.current_lift >= 0 && static_cast<std::size_t>(s.current_lift) < s.lifts.size()) {
        const LiftRecord& lift = s.lifts[static_cast<std::size_t>(s.current_lift)];
        if (lift.room == s.room && lift.type != 3 && s.redraw_lift > 0) {
            --s.redraw_lift;
            appendCommand(kDrawLift).lift = lift;
        }
    }
    batCheck(*this);
}

void Simulation::appendInventoryCommand() {
    std::vector<DrawItem> items = inventoryItems();  // may stop the step: before the command
    appendCommand(kDrawInventory).items = std::move(items);
}

}  // namespace sim

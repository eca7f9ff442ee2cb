#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sim/records.h"

namespace sim {

struct GameState;

// One picture of the "objects" sheet: x in 8-pixel units and y in pixels for the objects of a
// room; inventory items carry only the graphic (-1 for an empty slot).
struct DrawItem {
    std::int32_t graphic = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const DrawItem&) const = default;
};

enum DrawKind : std::int32_t {
    kDrawRoom = 0,
    kDrawTile = 1,
    kDrawObjects = 2,
    kDrawLift = 3,
    kDrawPanel = 4,
    kDrawEnergy = 5,
    kDrawScore = 6,
    kDrawInventory = 7,
    kDrawBubble = 8,
    kDrawSnapshot = 9,
    kDrawFlip = 10,
};

// A deep copy of the game state taken when a command was made, shared read-only by every holder.
using StateSnapshot = std::shared_ptr<const GameState>;

// One drawing request of the simulation into the video pages, carried out in order by the frame
// renderer. A value: copying it copies the fields and shares the snapshot.
struct DrawCommand {
    std::int32_t kind = 0;
    std::int32_t p1 = 0;          // room (0, 4); tile number (1); bubble column (8)
    std::int32_t p2 = 0;          // tile column (1); lives (4); bubble row (8)
    std::uint32_t p3 = 0;         // tile row below the panel (1); energy (4, 5); bubble tail (8)
    std::uint32_t p4 = 0;         // score (4, 6)
    std::vector<DrawItem> items;  // objects of the room (2); inventory slots (4, 7)
    LiftRecord lift{};            // (3)
    std::string text;             // bubble text (8)
    StateSnapshot snapshot;       // (8, 9); may be empty
};

}  // namespace sim

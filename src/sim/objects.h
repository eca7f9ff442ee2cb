#pragma once

#include <cstdint>

namespace sim {

class Simulation;
struct GameState;
struct ObjectRecord;

inline constexpr std::uint8_t kHeld = 0xFE;        // object room byte: carried by the player
inline constexpr std::uint8_t kNowhere = 0xFF;     // object room byte: used up or not yet placed
inline constexpr std::uint8_t kFirstScenery = 78;  // objects with this id or more stay put

// Object `number` of the state; raises NotModelled "object n" for a number outside the table.
ObjectRecord& objectAt(GameState& state, int number);

// Fire: the fire puzzle, picking up and dropping (every post-step).
void fireHandling(Simulation& sim);
// The last object within the player's reach in the current room that may be picked up, or -1.
int findPickable(const Simulation& sim);
// The last object within reach without the pickability rules, or -1 (the scripts' "ask_fire").
int findReachable(const Simulation& sim);
// Whether an object may be put down at (x8, y): only onto room background inside the play area.
bool dropAllowed(const Simulation& sim, std::uint8_t x8, std::uint8_t y);
// Every object of the "win" rule is used up; never with an empty list.
bool winReached(const Simulation& sim);

}  // namespace sim

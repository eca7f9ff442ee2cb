#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "app/tools/route_conditions.h"
#include "sim/simulation.h"

namespace app {

inline constexpr std::size_t kRouteNodeLimit = 400000;

// The search state of a game state: the player's room, position and movement only (with lowloss
// also the energy). Objects, flags, actors and everything else are not part of it.
std::uint64_t routeStateKey(const sim::GameState& state, bool lowloss);

// What a search did, for measuring it.
struct RouteSearchStats {
    std::size_t created = 0;   // nodes, the start included
    std::size_t expanded = 0;  // nodes whose moves were tried
    std::size_t steps = 0;     // simulation steps run
};

// A uniform-cost search over the twelve input moves from the simulation's present state to one in
// which the goal holds, without losing a life, leaving the allowed rooms or losing more energy
// than allowed. The simulation is left in its starting state; the caller replays the route.
// Prints "  search: %zu states, %s" when there is no route.
std::optional<std::vector<sim::InputStep>> findRoute(sim::Simulation& simulation,
                                                     const ConditionList& goal,
                                                     const std::vector<int>& via,
                                                     std::size_t nodeLimit,
                                                     RouteSearchStats* stats = nullptr);

}  // namespace app

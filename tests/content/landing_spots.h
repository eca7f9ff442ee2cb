// Where Wobbert can come down in each room of a world: every arrival that walking or jumping over
// an edge, falling or sinking through a floor, a door, a script teleport, a push, a flash pad, a
// lift stop or a balloon ride gives, each played on with no keys until he stands. Found by playing
// the real game logic from the spots that lead there, so nothing is guessed about the rules.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "sim/simulation.h"

namespace landing {

// A place where Wobbert stands after coming into a room, and how he came.
struct Spot {
    sim::GameState state;
    std::string how;
};

struct Landings {
    // The distinct standing places of each room (by the route search's state key).
    std::map<int, std::vector<Spot>> spots;
    // Room to room moves seen on the way: every arrival's source room and arrival room.
    std::map<int, std::set<int>> moves;
    // Arrivals after which Wobbert never comes to rest (bounced for ever, say).
    std::vector<Spot> restless;
};

// Plays every way into every played room (0 to playedRooms - 1) from `base`, a state whose flags,
// objects, lifts and threads are those the rooms are to be tried in. The simulation is used as a
// stepping engine; it is left in an unspecified state.
Landings findLandings(sim::Simulation& simulation, const sim::GameState& base, int playedRooms);

// The touch boxes of a room from which fire takes Wobbert elsewhere (a script teleport or a flash):
// their entity numbers.
std::vector<int> fireDoors(const sim::Simulation& simulation, int room);

// Rooms from which the moves lead to no way to `home`.
std::vector<int> roomsWithoutWayHome(const Landings& landings, int home);

}  // namespace landing

#include "sim/player.h"

#include "sim/simulation.h"

namespace sim {

// Not modelled yet: the player states. Until they are, the player stays as he is (no movement,
// no frame change), which is what a step without input would do to a player already standing.
void runPlayerStates(Simulation&) {}

}  // namespace sim

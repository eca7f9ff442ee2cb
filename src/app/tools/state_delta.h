#pragma once

#include <cstdint>
#include <vector>

#include "sim/game_state.h"

namespace app {

// A GameState kept as the bytes in which it differs from a reference state. The route search keeps
// one state per open node; a full copy is over 11 kB, while two states of one room rarely differ
// in more than a few hundred bytes.
using StateDelta = std::vector<std::uint8_t>;

// The state's bytes, to serve as a reference. Padding and the unused ends of the lists are taken as
// they are: leftovers there only make the deltas longer, and decoding restores them too.
std::vector<std::uint8_t> stateBytes(const sim::GameState& state);

StateDelta encodeState(const sim::GameState& state, const std::vector<std::uint8_t>& reference);

// Rebuilds the encoded state into `out`.
void decodeState(const StateDelta& delta, const std::vector<std::uint8_t>& reference,
                 sim::GameState& out);

}  // namespace app

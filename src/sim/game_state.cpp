#include "sim/game_state.h"

namespace sim {

namespace {
std::uint8_t rotateRight(std::uint8_t v, int n) {
    return static_cast<std::uint8_t>((v >> n) | (v << (8 - n)));
}
}  // namespace

std::uint8_t nextRandom(GameState& state) {
    auto& r = state.rng;
    const auto t = static_cast<std::uint8_t>(rotateRight(r[0], 3) + r[2] + r[1]);
    const std::uint8_t n = rotateRight(t, 6);
    r = {r[1], r[2], n};
    return n;
}

}  // namespace sim

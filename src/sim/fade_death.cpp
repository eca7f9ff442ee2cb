#include <cstring>

#include "sim/simulation.h"

namespace sim {

bool fadePass(GameState& state) {
    // Without branches, so that the compiler handles the 48 bytes many at a time: a fade runs for
    // dozens of ticks at every room change and death.
    std::uint8_t changed = 0;
    for (std::size_t i = 0; i < kPaletteBytes; ++i) {
        const std::uint8_t current = state.palette_current[i];
        const std::uint8_t target = state.palette_target[i];
        const std::uint8_t up = current < target ? 1 : 0;
        const std::uint8_t down = current > target ? 1 : 0;
        state.palette_current[i] = static_cast<std::uint8_t>(current + up - down);
        changed |= static_cast<std::uint8_t>(up | down);
    }
    return changed != 0;
}

namespace {

// Whether the palette has arrived at its target: 48 bytes compared as six numbers, inline.
bool paletteArrived(const GameState& s) {
    std::uint64_t differs = 0;
    for (std::size_t i = 0; i < kPaletteBytes; i += 8) {
        std::uint64_t current;
        std::uint64_t target;
        std::memcpy(&current, &s.palette_current[i], sizeof current);
        std::memcpy(&target, &s.palette_target[i], sizeof target);
        differs |= current ^ target;
    }
    return differs == 0;
}
static_assert(kPaletteBytes % 8 == 0);

}  // namespace

bool Simulation::fadeAndDeath() {
    GameState& s = state_;
    // Two passes while a fade runs: the palette moves up to two units per tick.
    // Nearly always the palette has arrived: one comparison instead of a pass.
    bool fading = false;
    if (s.fade_enabled && !paletteArrived(s) && fadePass(s)) {
        fadePass(s);
        fading = true;
    }
    // The death countdown waits while the palette fades.
    if (fading || !s.dying[0]) return false;
    const std::uint8_t n = s.dying[1];
    s.dying[1] = static_cast<std::uint8_t>(n - 1);
    if (n == 0) {
        s.lives = static_cast<std::uint8_t>(s.lives - 1);
        if (s.lives == 0) {
            s.end_state = 1;
        } else {
            s.x = s.checkpoint.x;
            s.y = s.checkpoint.y;
            s.room = s.checkpoint.room;
            s.respawn_pending = 1;
        }
        return true;
    }
    if (n == 1) s.palette_target.fill(0);
    return false;
}

// The checkpoint is the first place in each room where the player stands with energy left.
void Simulation::checkpointUpdate() {
    GameState& s = state_;
    if (s.checkpoint.armed && s.on_ground && s.energy != 0) {
        s.checkpoint = {s.x, s.y, s.room, 0};
    }
}

}  // namespace sim

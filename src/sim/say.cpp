#include "sim/say.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "sim/simulation.h"
#include "world/world.h"

namespace sim {

void say(Simulation& sim, int code, std::string_view text) {
    const GameState& s = sim.state();
    const auto newline = text.find('\n');
    const int length = static_cast<int>(newline == std::string_view::npos ? text.size() : newline);
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    const int pc = static_cast<std::uint16_t>(s.x) / 8;
    const int k = code & 0x7F;
    const int shifted = pc + 4 - k;
    const int top = std::max(s.y / 8 - lines - 3, 0);
    int f = 0;
    if (!(code & 0x80)) {
        const int left = std::max(shifted - 1, 0);
        // The DOS game compared as unsigned numbers: a line too long for the screen always fits.
        if (static_cast<std::uint16_t>(left) < static_cast<std::uint16_t>(38 - length)) {
            sayBox(sim, left, top, pc + 4, text);
            return;
        }
        f = 38 - length;
    } else {
        f = shifted - 1 >= 0 ? shifted - 6 : -5;
    }
    const int left = static_cast<std::uint16_t>(pc - 1 - f) >= 4 ? f : pc - 5;
    sayBox(sim, left, top, (pc - 1) | 0x80, text);
}

void sayBox(Simulation& sim, int column, int row, int tail, std::string_view text) {
    GameState& s = sim.state();
    s.message_open = 1;
    sim.redraw();  // the entities only draw while the bubble is open
    DrawCommand bubble;
    bubble.kind = kDrawBubble;
    bubble.p1 = column;
    bubble.p2 = row;
    bubble.p3 = static_cast<std::uint32_t>(tail & 0xFF);  // a byte: column and shape bit
    bubble.text = std::string(text);
    bubble.snapshot = sim.snapshot();
    sim.append(std::move(bubble));
    sim.pageFlip();
    // Fire is consumed and re-armed: the press that closes the bubble is a new one.
    s.input[0] &= static_cast<std::uint8_t>(~kInputFire);
    s.input[1] |= kInputFire;
    sim.fullRedraw();
    s.message_open = 0;
}

std::string bubbleText(const Simulation& sim, const std::string& name) {
    const auto& bubbles = sim.world().bubbles;
    const auto found = bubbles.find(name);
    return found == bubbles.end() ? std::string() : found->second;
}

}  // namespace sim

#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace world {

// A script operand as written: a number or a text (a label, a native name or spoken words).
using Operand = std::variant<int, std::string>;

struct ScriptOp {
    std::string name;  // the opcode name, or "label"
    std::vector<Operand> operands;
};

enum class BlockKind : std::uint8_t { code, gfx, touch, raw };

// One block of the DOS game's script data, in its memory order. Only the fields of its kind are
// filled.
struct ScriptBlock {
    BlockKind kind = BlockKind::code;
    std::string label;
    // code
    std::vector<ScriptOp> ops;
    // gfx: cols x rows tiles of 16 x 16 pixels, row by row
    int cols = 0;
    int rows = 0;
    std::vector<std::uint16_t> tiles;
    // touch: offset from the entity in pixels, size in 8-pixel units
    int dx = 0;
    int dy = 0;
    int w = 0;
    int h = 0;
    // raw: only the size of the bytes matters (it moves the addresses of what follows)
    int rawBytes = 0;
};

inline constexpr int kEntityStateBytes = 6;

struct Entity {
    int room = 0;
    int x = 0;  // pixels, multiples of 8
    int y = 0;
    std::string step;   // code label where its thread starts; empty = none
    std::string touch;  // label of its touch block; empty = none
    std::string gfx;    // label of the graphic list drawn at its position; empty = none
    // [0] initial wait, [2] initial loop count, [5] initial variable
    std::array<std::uint8_t, kEntityStateBytes> state{};
};

}  // namespace world

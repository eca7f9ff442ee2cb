#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "world/world.h"

namespace sim {

// Where the DOS game kept its script data: the first block's data-segment address.
inline constexpr std::uint16_t kScriptBaseAddress = 0x6CB1;

struct Instruction {
    std::uint8_t op = 0;                 // an Opcode, kEndMarker for an end marker
    std::array<std::int32_t, 4> args{};  // the numeric operands in order, the rest 0
    std::int32_t target = -1;  // instruction position or ("setw") graphic list index; -1 none
    std::uint8_t native = 0;   // "native", "native_end"
    std::string text;          // "say", "say_at", as written (with any "\x" escapes)
};

struct GraphicList {
    std::int32_t cols = 0;
    std::int32_t rows = 0;
    std::vector<std::uint16_t> tiles;  // row by row
};

struct TouchBox {
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    std::int32_t w = 0;
    std::int32_t h = 0;
    std::int32_t code = 0;  // position of the code that follows the touch block
};

struct ScriptEntity {
    std::uint8_t room = 0;
    std::uint8_t x8 = 0;      // x / 8
    std::uint8_t y8 = 0;      // y / 8
    std::int32_t step = -1;   // instruction position, -1 none
    std::int32_t touch = -1;  // touch box index, -1 none
    std::int32_t gfx = -1;    // graphic list index, -1 none
    std::array<std::uint8_t, world::kEntityStateBytes> state{};
};

// The world's script blocks linked for the interpreter, with the DOS data-segment address of every
// instruction and graphic list for comparisons against recorded runs.
struct ScriptBlocks {
    std::vector<Instruction> instructions;  // an instruction position ("ip") indexes this
    std::vector<GraphicList> graphicLists;
    std::vector<TouchBox> touchBoxes;
    std::vector<ScriptEntity> entities;  // in World order
    std::map<std::string, std::int32_t> codeLabels;
    // The first four "say_at" from the code label kConversationLabel on, -1 when missing.
    std::array<std::int32_t, 4> templatePositions{-1, -1, -1, -1};
    std::vector<std::uint16_t> instructionAddresses;  // per instruction
    std::vector<std::uint16_t> graphicListAddresses;  // per graphic list
    std::map<std::uint16_t, std::int32_t> instructionAtAddress;
    std::map<std::uint16_t, std::int32_t> graphicListAtAddress;
    bool ok = false;
};

// Links the blocks; on a fault logs one error line and returns blocks with ok false and nothing
// else in them.
ScriptBlocks loadScriptBlocks(const world::World& world);

// The code labels the engine itself runs. The world document names them after the DOS game's
// addresses of that code, so the texts are fixed by its format.
// The shared thread's code at a new game.
inline constexpr const char* kSharedThreadLabel = "L_76D8";
// Where the native "shared_thread_next" moves the shared thread on to.
inline constexpr const char* kSharedThreadNextLabel = "L_7704";
// The conversation "template" runs; its first four "say_at" are the template positions.
inline constexpr const char* kConversationLabel = "L_756D";
// What the native "flash_to_room_61" sets entities 85 and 81 running.
inline constexpr const char* kFlashEntitiesLabel = "L_7480";

// The position of a code label, -1 when there is none.
std::int32_t codePosition(const ScriptBlocks& blocks, const std::string& label);

// Data-segment addresses: 0 for -1 (and for any position that is not one).
std::uint16_t instructionAddress(const ScriptBlocks& blocks, std::int32_t ip);
std::uint16_t graphicListAddress(const ScriptBlocks& blocks, std::int32_t index);
// What lies at an address, nothing when no instruction or graphic list starts there.
std::optional<std::int32_t> instructionAt(const ScriptBlocks& blocks, std::uint16_t address);
std::optional<std::int32_t> graphicListAt(const ScriptBlocks& blocks, std::uint16_t address);

}  // namespace sim

#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace sim {

// The opcode numbers of the DOS game's script bytecode.
enum Opcode : std::uint8_t {
    kSetw = 0,
    kWait = 1,
    kRnd = 2,
    kJge = 3,
    kLoop = 4,
    kEndloop = 5,
    kJmp = 6,
    kGoto = 7,
    kScore = 8,
    kSetvar = 9,
    kIncvar = 10,
    kJeqvar = 11,
    kSetflag = 12,
    kClrflag = 13,
    kJflag = 14,
    kJcarried = 15,
    kDestroy = 16,
    kPlace = 17,
    kSetscript = 18,
    kSayAt = 19,
    kSay = 20,
    kTemplate = 21,
    kTeleport = 22,
    kNative = 23,
    kNativeEnd = 24,
    kYield = 25,
    kEnd = 26,
    kAskFire = 27,
    kStop = 28,
    kEndMarker = 29,  // no DOS opcode: closes a run of code that is not followed by more code
};

// One opcode with its operand signature: b byte number, w word, r relative jump label, t text.
struct OpcodeInfo {
    const char* name;
    Opcode op;
    const char* operands;
};

// The opcode of that name ("label" is a pseudo-op and has none).
const OpcodeInfo* findOpcode(std::string_view name);

// The opcode's name, or "end marker".
const char* opcodeName(std::uint8_t op);

inline constexpr int kNativeCount = 23;

// The number of a native routine, by name.
std::optional<std::uint8_t> findNative(std::string_view name);

// The native routine's name, or "?" for a number outside the table.
const char* nativeName(std::uint8_t native);

}  // namespace sim

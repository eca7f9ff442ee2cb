/*
 * Maps script opcode names and native-routine names to their numbers and back, each through a
 * constant table searched by name or indexed by number. Both lookups by name are linear and exact
 * (case-sensitive). Both lookups by number fall back to a fixed text for numbers outside the
 * table.
 */
#include "sim/script_opcodes.h"

#include <array>

namespace sim {

namespace {

// Entry i holds opcode i (setw 0 through stop 28), so opcodeName can index by number directly.
// Keep this order when adding opcodes.
constexpr std::array<OpcodeInfo, 29> kOpcodes{{
    {"setw", kSetw, "w"},
    {"wait", kWait, "b"},
    {"rnd", kRnd, "bb"},
    {"jge", kJge, "br"},
    {"loop", kLoop, "b"},
    {"endloop", kEndloop, ""},
    {"jmp", kJmp, "r"},
    {"goto", kGoto, "w"},
    {"score", kScore, ""},
    {"setvar", kSetvar, "b"},
    {"incvar", kIncvar, ""},
    {"jeqvar", kJeqvar, "br"},
    {"setflag", kSetflag, "b"},
    {"clrflag", kClrflag, "b"},
    {"jflag", kJflag, "br"},
    {"jcarried", kJcarried, "br"},
    {"destroy", kDestroy, "b"},
    {"place", kPlace, "bb"},
    {"setscript", kSetscript, "w"},
    {"say_at", kSayAt, "bbbt"},
    {"say", kSay, "bt"},
    {"template", kTemplate, "wb"},
    {"teleport", kTeleport, "bwwb"},
    {"native", kNative, "w"},
    {"native_end", kNativeEnd, "w"},
    {"yield", kYield, ""},
    {"end", kEnd, ""},
    {"ask_fire", kAskFire, ""},
    {"stop", kStop, ""},
}};

// A routine's position is its native number; kNativeCount fixes the size at 23 entries.
constexpr std::array<const char*, kNativeCount> kNatives{
    "redraw",
    "take_energy",
    "take_energy_even_steps",
    "throw_start",
    "throw_fall",
    "on_tile_38C",
    "ride_right",
    "ride_left",
    "jump_left",
    "jump_right",
    "state_minus_9",
    "hurt",
    "spawn_ball",
    "lift29_type2",
    "lift29_down",
    "lift29_up",
    "set_x_243",
    "objects_at_spot",
    "shared_thread_next",
    "no_lives",
    "flash",
    "flash_to_room_61",
    "no_energy",
};

}  // namespace

const OpcodeInfo* findOpcode(std::string_view name) {
    for (const OpcodeInfo& info : kOpcodes) {
        // A name not in the table, such as the pseudo-op "label", falls through to nullptr.
        if (name == info.name) return &info;
    }
    return nullptr;
}

const char* opcodeName(std::uint8_t op) {
    // Any number from 29 up, kEndMarker included, has no entry and reads as "end marker".
    return op < kOpcodes.size() ? kOpcodes[op].name : "end marker";
}

std::optional<std::uint8_t> findNative(std::string_view name) {
    for (std::size_t i = 0; i < kNatives.size(); ++i) {
        // The index always fits a byte, since the table has 23 entries.
        if (name == kNatives[i]) return static_cast<std::uint8_t>(i);
    }
    return std::nullopt;
}

const char* nativeName(std::uint8_t native) {
    return native < kNatives.size() ? kNatives[native] : "?";
}

}  // namespace sim

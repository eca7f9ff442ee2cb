#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/game_state.h"
#include "sim/script_blocks.h"

namespace app {

// What a condition looks at: its name, resolved when it is parsed. `var` stands for every name
// "var" + digits.
enum class ConditionKind : std::uint8_t {
    room,
    x,
    y,
    state,
    stand,
    ground,
    carry,
    flag,
    energy,
    lives,
    score,
    ending,
    gameover,
    near,
    touch,
    lifty,
    follower,
    free,
    next,
    actorx,
    keep,
    lowloss,
    maxloss,
    var
};

// How a value is compared: the operators ">=", "<=", ">" and "<"; any other run of '<', '>' and
// '=' (or none) asks for equality.
enum class Comparison : std::uint8_t { equal, greaterEqual, lessEqual, greater, less };

// One word of a condition list, such as "x>=100", "!ground" or "var12=3".
struct Condition {
    std::string name;
    std::string op;          // the run of '<', '>' and '=' after the name; empty for a bare name
    std::int32_t value = 0;  // 0 when absent
    bool negate = false;
    // The name and operator as parseConditions resolves them, so that testing a condition at every
    // step of a search compares no strings.
    ConditionKind kind = ConditionKind::room;
    Comparison comparison = Comparison::equal;
    std::int32_t var = -1;  // the entity number of "var" + digits; -1 when it has over 9 digits
};

// Conditions that must all hold.
using ConditionList = std::vector<Condition>;

struct ConditionParse {
    bool ok = false;
    ConditionList conditions;
    // Why the text was refused; empty when it simply held no condition, which the route scripts
    // report as a bad command.
    std::string error;
};

// Blank-separated words, "and" skipped; values in automatic base (0x.. hexadecimal, 0.. octal).
ConditionParse parseConditions(const std::string& text);

// Whether every condition holds for the state; "touch" reads the script entities' positions and
// touch boxes from the linked blocks.
bool evaluateConditions(const ConditionList& conditions, const sim::GameState& state,
                        const sim::ScriptBlocks& blocks);

// "room %d x %d y %d state %d energy %d lives %d score %d inv %d %d %d".
std::string describeState(const sim::GameState& state);

}  // namespace app

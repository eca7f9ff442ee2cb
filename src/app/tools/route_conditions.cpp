/*
 * Parses words such as "x>=100", "!ground" or "var12=3" into conditions whose names and operators
 * are resolved once, then tests a list of them against a game state, all having to hold. Parsing
 * splits each word at its first '<', '>' or '=', maps the name through the name table, kept in
 * ConditionKind order, or the "var" form, and reads the value in automatic base. Testing
 * dispatches on the kind: some kinds read a flag of the state, some look up objects, actors, lifts
 * or script entities, and the rest compare a number with the value.
 */
#include "app/tools/route_conditions.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "sim/player.h"

namespace app {

namespace {

// In the order of ConditionKind.
constexpr std::array<std::string_view, 23> kNames = {
    "room",     "x",     "y",     "state",  "stand",    "ground",  "carry",  "flag",
    "energy",   "lives", "score", "ending", "gameover", "near",    "touch",  "lifty",
    "follower", "free",  "next",  "actorx", "keep",     "lowloss", "maxloss"};
// The table needs one name for each kind before `var`, which has no entry; adding a kind without a
// name fails to compile.
static_assert(kNames.size() == static_cast<std::size_t>(ConditionKind::var));

bool isVarName(std::string_view name) {
    // At least one character must follow "var" and all of them must be ASCII digits, so "var"
    // alone and "var-1" are not var names.
    if (name.size() <= 3 || name.substr(0, 3) != "var") return false;
    for (char c : name.substr(3)) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// Resolves the name into the condition; false for a name that is not one.
bool resolveName(Condition& c) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (c.name == kNames[i]) {
            c.kind = static_cast<ConditionKind>(i);
            return true;
        }
    }
    if (!isVarName(c.name)) return false;
    c.kind = ConditionKind::var;
    // More digits than any index needs are out of range as well.
    const std::string digits = c.name.substr(3);
    // Nine digits always fit in int32; a longer run, even "var0000000001", becomes -1, which varOf
    // reads as absent.
    c.var = digits.size() > 9 ? -1
                              : static_cast<std::int32_t>(std::strtol(digits.c_str(), nullptr, 10));
    return true;
}

// Unlisted runs such as "=", "==" or "=>" fall to equality.
Comparison comparisonOf(std::string_view op) {
    if (op == ">=") return Comparison::greaterEqual;
    if (op == "<=") return Comparison::lessEqual;
    if (op == ">") return Comparison::greater;
    if (op == "<") return Comparison::less;
    return Comparison::equal;
}

// A whole word as a 32-bit integer in automatic base, as strtol with base 0 reads it.
bool readValue(const std::string& text, std::int32_t& value) {
    // An empty value, as in "x>=", is refused; base 0 reads "0x1F" as 31 and "010" as 8, and a
    // trailing character, overflow or a value outside int32 fails.
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 0);
    if (errno != 0 || *end != '\0' || v < INT32_MIN || v > INT32_MAX) return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

bool compare(std::int64_t t, const Condition& c) {
    const std::int64_t v = c.value;
    switch (c.comparison) {
        case Comparison::greaterEqual:
            return t >= v;
        case Comparison::lessEqual:
            return t <= v;
        case Comparison::greater:
            return t > v;
        case Comparison::less:
            return t < v;
        case Comparison::equal:
            break;
    }
    return t == v;
}

// The two inequalities of "free" and "near": the object lies within the player's reach.
bool inReach(const sim::ObjectRecord& o, const sim::GameState& s) {
    // Offsets of the object from the player, both shifted by 11; the object is in reach when dx
    // lies in 0..46 and dy in 0..34. Player x 100 and object x8 12 give dx = 96 - 100 + 11 = 7,
    // within range.
    const int dx = 8 * o.x8 - s.x + 11;
    const int dy = o.y - s.y + 11;
    return dx >= 0 && dx <= 46 && dy >= 0 && dy <= 34;
}

// The highest object index within reach that can be picked up, -1 if none.
int nextObject(const sim::GameState& s) {
    // Scans from the top index down, so among several reachable objects the highest index wins;
    // only objects in the player's room with id below 78 count.
    for (int i = static_cast<int>(s.objects.size()) - 1; i >= 0; --i) {
        const sim::ObjectRecord& o = s.objects[static_cast<std::size_t>(i)];
        if (o.room == s.room && o.id < 78 && inReach(o, s)) return i;
    }
    return -1;
}

bool objectExists(const sim::GameState& s, std::int64_t v) {
    return v >= 0 && v < static_cast<std::int64_t>(s.objects.size());
}

bool touching(const sim::GameState& s, const sim::ScriptBlocks& blocks, std::int64_t v) {
    if (v < 0 || v >= static_cast<std::int64_t>(blocks.entities.size())) return false;
    const sim::ScriptEntity& e = blocks.entities[static_cast<std::size_t>(v)];
    if (e.touch < 0 || e.touch >= static_cast<std::int32_t>(blocks.touchBoxes.size())) return false;
    if (e.room != s.room) return false;
    const sim::TouchBox& b = blocks.touchBoxes[static_cast<std::size_t>(e.touch)];
    // Widened to 64 bits before the arithmetic; the player touches when a lies strictly between
    // -18 and 8 * w and c strictly between -19 and 8 * h.
    const std::int64_t a = std::int64_t{s.x} - 8 * e.x8 - b.dx + 11;
    const std::int64_t c = std::int64_t{s.y} - 8 * e.y8 - b.dy + 4;
    return -18 < a && a < 8 * std::int64_t{b.w} && -19 < c && c < 8 * std::int64_t{b.h};
}

std::int64_t varOf(const sim::GameState& s, std::int32_t n) {
    // An out-of-range entity number compares as -1.
    if (n < 0 || n >= static_cast<std::int64_t>(s.entities.size())) return -1;
    return s.entities[static_cast<std::size_t>(n)].var;
}

bool test(const Condition& c, const sim::GameState& s, const sim::ScriptBlocks& blocks) {
    const std::int64_t v = c.value;
    switch (c.kind) {
        case ConditionKind::stand:
            return s.pstate == sim::kStanding;
        case ConditionKind::ground:
            return s.on_ground != 0;
        case ConditionKind::ending:
            return s.end_state == 2;
        case ConditionKind::gameover:
            return s.end_state == 1;
        // keep, lowloss and maxloss always hold here, whatever their value.
        case ConditionKind::keep:
        case ConditionKind::lowloss:
        case ConditionKind::maxloss:
            return true;
        case ConditionKind::free:
            return nextObject(s) < 0;
        case ConditionKind::carry:
            // carry holds when object v exists and its room is 254.
            return objectExists(s, v) && s.objects[static_cast<std::size_t>(v)].room == 254;
        case ConditionKind::flag:
            // Flag indices outside 0..255 are false rather than read.
            return v >= 0 && v <= 255 && s.flags[static_cast<std::size_t>(v)] != 0;
        case ConditionKind::near: {
            if (!objectExists(s, v)) return false;
            const sim::ObjectRecord& o = s.objects[static_cast<std::size_t>(v)];
            return o.room == s.room && inReach(o, s);
        }
        case ConditionKind::touch:
            return touching(s, blocks, v);
        case ConditionKind::room:
            return compare(s.room, c);
        case ConditionKind::x:
            return compare(s.x, c);
        case ConditionKind::y:
            return compare(s.y, c);
        case ConditionKind::state:
            return compare(s.pstate, c);
        case ConditionKind::energy:
            return compare(s.energy, c);
        case ConditionKind::lives:
            return compare(s.lives, c);
        case ConditionKind::score:
            return compare(s.score, c);
        case ConditionKind::lifty: {
            const bool has =
                s.current_lift >= 0 && static_cast<std::size_t>(s.current_lift) < s.lifts.size();
            // Without a valid current lift the compared y is -9999.
            return compare(has ? s.lifts[static_cast<std::size_t>(s.current_lift)].y : -9999, c);
        }
        case ConditionKind::next:
            return compare(nextObject(s), c);
        case ConditionKind::actorx:
            // actorx compares the first actor in the player's room; with none it compares -9999.
            for (const sim::ActorRecord& a : s.actors) {
                if (a.room == s.room) return compare(a.x, c);
            }
            return compare(-9999, c);
        case ConditionKind::follower: {
            std::int64_t room = -1;
            // follower takes the room of the last actor in state 5, or -1 when there is none.
            for (const sim::ActorRecord& a : s.actors) {
                if (a.state == 5) room = a.room;
            }
            return compare(room, c);
        }
        case ConditionKind::var:
            break;
    }
    return compare(varOf(s, c.var), c);
}

}  // namespace

ConditionParse parseConditions(const std::string& text) {
    ConditionParse result;
    std::istringstream words(text);
    std::string word;
    // Words split on blanks; "and" is skipped wherever it appears, so "and x=1" parses the same as
    // "x=1".
    while (words >> word) {
        if (word == "and") continue;
        Condition c;
        // Only one leading '!' is stripped: "!!x" leaves the name "!x", reported as unknown.
        if (word[0] == '!') {
            c.negate = true;
            word.erase(0, 1);
        }
        const std::size_t opStart = word.find_first_of("<>=");
        if (opStart == std::string::npos) {
            c.name = word;
        } else {
            c.name = word.substr(0, opStart);
            const std::size_t opEnd = word.find_first_not_of("<>=", opStart);
            c.op = word.substr(opStart,
                               opEnd == std::string::npos ? std::string::npos : opEnd - opStart);
            c.comparison = comparisonOf(c.op);
            const std::string value = opEnd == std::string::npos ? "" : word.substr(opEnd);
            // A bare name keeps value 0. The value is read only when the name resolves, so an
            // unknown name with a value reports as unknown rather than as a bad value.
            if (resolveName(c) && !readValue(value, c.value)) {
                result.error = "bad value in condition '" + word + "'";
                return result;
            }
        }
        if (!resolveName(c)) {
            result.error = "unknown condition '" + word + "'";
            return result;
        }
        result.conditions.push_back(std::move(c));
    }
    // Text with no conditions gives ok false with an empty error; an error also returns ok false.
    result.ok = !result.conditions.empty();
    return result;
}

bool evaluateConditions(const ConditionList& conditions, const sim::GameState& state,
                        const sim::ScriptBlocks& blocks) {
    for (const Condition& c : conditions) {
        // A condition fails when its test result equals its negate flag; an empty list holds.
        if (test(c, state, blocks) == c.negate) return false;
    }
    return true;
}

std::string describeState(const sim::GameState& s) {
    // snprintf cuts the line short if it ever exceeds the 160-byte buffer.
    char line[160];
    std::snprintf(line, sizeof line,
                  "room %d x %d y %d state %d energy %d lives %d score %d inv %d %d %d", s.room,
                  s.x, s.y, s.pstate, s.energy, s.lives, s.score, s.inventory[0], s.inventory[1],
                  s.inventory[2]);
    return line;
}

}  // namespace app

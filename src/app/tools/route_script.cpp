/*
 * Turns route script text into RouteCommand values. readRouteScript reads the file line by line,
 * numbering every line, and drops a trailing CR and everything from '#'. It then hands each line
 * to parseRouteLine, which dispatches on the first word. The helpers read counts and until
 * clauses, object numbers with via rooms, and reach goals, and leave condition text to
 * parseConditions. The first bad line stops reading with a logged message and no commands at all.
 */
#include "app/tools/route_script.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "base/asset_store.h"
#include "base/log.h"

namespace app {

namespace {

std::vector<std::string> splitWords(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string word;
    while (in >> word) words.push_back(word);
    return words;
}

// Everything after the first word (and the blanks that end it), or empty.
std::string afterFirstWord(const std::string& text) {
    // Only one blank after the first word is dropped, so '  hold  right 5' gives ' right 5'.
    const std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos) return {};
    const std::size_t end = text.find_first_of(" \t", start);
    return end == std::string::npos ? std::string() : text.substr(end + 1);
}

// Signs are refused here, though readInt accepts them, so via rooms of pick and drop cannot be
// written as '-3' or '+3'.
bool allDigits(const std::string& word) {
    if (word.empty()) return false;
    for (char c : word) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// A decimal 32-bit integer filling the whole word.
bool readInt(const std::string& word, std::int32_t& value) {
    if (word.empty()) return false;
    // strtoll accepts a leading sign, so '-7' reads as -7. end must reach the terminator, so '12x'
    // fails, and '99999999999' fails the range check. errno is cleared first because strtoll sets
    // it only on error.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(word.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < INT32_MIN || v > INT32_MAX) return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

const std::string kBadCommand = "bad command";

// A failed condition parse: its own message, or "bad command" when it had none.
std::string conditionError(const ConditionParse& parse) {
    return parse.error.empty() ? kBadCommand : parse.error;
}

// "[for] N ... [until CONDITIONS]": the count (last number wins) and the conditions.
std::string parseCountAndUntil(std::string text, RouteCommand& command) {
    // The first 'until' starts the conditions, and the text is cut there before the count is read.
    // Each other word but 'for' must be an integer and overwrites number, so '5 10' gives 10. A
    // bare 'wait' keeps the default -1 and fails. A negative count with an until clause passes,
    // and hold treats it as no count.
    const std::size_t until = text.find("until");
    bool hasUntil = false;
    if (until != std::string::npos) {
        ConditionParse parse = parseConditions(text.substr(until + 5));
        if (!parse.ok) return conditionError(parse);
        command.conditions = std::move(parse.conditions);
        hasUntil = true;
        text.erase(until);
    }
    for (const std::string& word : splitWords(text)) {
        if (word == "for") continue;
        if (!readInt(word, command.number)) return "expected a step count, got '" + word + "'";
        if (command.number > kMaxRouteCount) {
            return "a step count of at most " + std::to_string(kMaxRouteCount) + " expected, got " +
                   word;
        }
    }
    if (command.number < 0 && !hasUntil) return kBadCommand;
    return {};
}

// "N [via] [ROOM ...]" of pick and drop.
std::string parseObjectAndRooms(const std::string& rest, RouteCommand& command) {
    // '3 via 12 14' gives object 3 and via {12, 14}; 'via' is skipped wherever it stands, and only
    // the object may carry a sign.
    const std::vector<std::string> words = splitWords(rest);
    if (words.empty()) return kBadCommand;
    if (!readInt(words[0], command.number)) {
        return "expected an object number, got '" + words[0] + "'";
    }
    for (std::size_t i = 1; i < words.size(); ++i) {
        if (words[i] == "via") continue;
        std::int32_t room = 0;
        if (!allDigits(words[i]) || !readInt(words[i], room)) {
            return "expected 'via' and room numbers, got '" + words[i] + "'";
        }
        command.via.push_back(room);
    }
    return {};
}

// The goal is the text before the first ' via '. Rooms are read until the first word that is not
// an integer, and the rest is dropped silently: 'room=7 via 3 4' gives goal 'room=7' and via {3,
// 4}.
std::string parseReach(const std::string& rest, RouteCommand& command) {
    std::string goal = rest;
    const std::size_t via = rest.find(" via ");
    if (via != std::string::npos) {
        goal = rest.substr(0, via);
        for (const std::string& word : splitWords(rest.substr(via + 5))) {
            std::int32_t room = 0;
            if (!readInt(word, room)) break;
            command.via.push_back(room);
        }
    }
    ConditionParse parse = parseConditions(goal);
    if (!parse.ok) return conditionError(parse);
    command.conditions = std::move(parse.conditions);
    return {};
}

}  // namespace

// When no '+' remains, substr with npos takes the rest. 'up+right' gives kInputUp | kInputRight.
// An empty name, as in 'up++fire' or a trailing '+', is unknown and fails the whole text.
std::optional<sim::InputStep> parseKeys(const std::string& text) {
    sim::InputStep keys = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t plus = text.find('+', start);
        const std::string name =
            text.substr(start, plus == std::string::npos ? plus : plus - start);
        if (name == "up") {
            keys |= sim::kInputUp;
        } else if (name == "down") {
            keys |= sim::kInputDown;
        } else if (name == "left") {
            keys |= sim::kInputLeft;
        } else if (name == "right") {
            keys |= sim::kInputRight;
        } else if (name == "fire" || name == "space") {
            keys |= sim::kInputFire;
        } else if (name != "none") {
            return std::nullopt;
        }
        if (plus == std::string::npos) return keys;
        start = plus + 1;
    }
}

// hold reads its keys from the second word and its count or until from the words after that. wait
// is a hold with keys left at 0. walk reads only the second word, and fire ignores the rest, so
// extra words there are not checked.
RouteLineParse parseRouteLine(const std::string& text, int line) {
    RouteLineParse result;
    const std::vector<std::string> words = splitWords(text);
    if (words.empty()) return result;
    result.hasCommand = true;
    RouteCommand& c = result.command;
    c.line = line;
    c.text = text;
    const std::string& word = words[0];
    const std::string rest = afterFirstWord(text);
    if (word == "hold") {
        c.kind = RouteKind::hold;
        const std::optional<sim::InputStep> keys =
            words.size() > 1 ? parseKeys(words[1]) : std::nullopt;
        if (!keys) {
            result.error = kBadCommand;
            return result;
        }
        c.keys = *keys;
        result.error = parseCountAndUntil(afterFirstWord(rest), c);
    } else if (word == "wait") {
        c.kind = RouteKind::hold;
        result.error = parseCountAndUntil(rest, c);
    } else if (word == "reach") {
        c.kind = RouteKind::reach;
        result.error = parseReach(rest, c);
    } else if (word == "pick" || word == "drop") {
        c.kind = word == "pick" ? RouteKind::pick : RouteKind::drop;
        result.error = parseObjectAndRooms(rest, c);
    } else if (word == "walk") {
        c.kind = RouteKind::walk;
        if (words.size() < 2) {
            result.error = kBadCommand;
        } else if (!readInt(words[1], c.number)) {
            result.error = "expected an x position, got '" + words[1] + "'";
        }
    } else if (word == "fire") {
        c.kind = RouteKind::fire;
    } else if (word == "expect") {
        c.kind = RouteKind::expect;
        ConditionParse parse = parseConditions(rest);
        if (parse.ok) {
            c.conditions = std::move(parse.conditions);
        } else {
            result.error = conditionError(parse);
        }
    } else {
        result.error = "unknown command '" + word + "'";
    }
    return result;
}

std::optional<std::vector<RouteCommand>> readRouteScript(const std::filesystem::path& path) {
    // Binary mode keeps the CR, which is removed explicitly below; the error_code overload keeps
    // is_directory from throwing.
    std::ifstream in(path, std::ios::binary);
    std::error_code error;
    if (!in || std::filesystem::is_directory(path, error)) {
        base::logMessage(base::kError, "cannot read %s", base::genericText(path).c_str());
        return std::nullopt;
    }
    std::vector<RouteCommand> commands;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // The number is counted before any check, so blank and comment lines are counted too and
        // messages name the file's own lines.
        ++number;
        // A NUL would end the line early for anything reading it as a C string; no script has one.
        if (line.find('\0') != std::string::npos) {
            base::logMessage(base::kError, "%s:%d: a NUL byte", base::genericText(path).c_str(),
                             number);
            return std::nullopt;
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();  // a script saved with CRLF
        const std::size_t hash = line.find('#');
        // A '#' anywhere cuts the line, even inside a condition.
        if (hash != std::string::npos) line.erase(hash);
        RouteLineParse parse = parseRouteLine(line, number);
        if (!parse.hasCommand) continue;
        if (!parse.error.empty()) {
            base::logMessage(base::kError, "%s:%d: %s", base::genericText(path).c_str(), number,
                             parse.error.c_str());
            return std::nullopt;
        }
        commands.push_back(std::move(parse.command));
    }
    return commands;
}

}  // namespace app

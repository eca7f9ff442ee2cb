/*
 * Turns the command-line arguments into Options and produces the help list from one table.
 * parseCommandLine walks the arguments from the second on and answers --version and --help at
 * once. It looks up every other argument by exact name in optionTable, whose apply function stores
 * the value into the outcome's options. lenientInt and lenientReal turn value text into numbers
 * without ever failing. optionHelp flattens the same table, plus the two stopping options, into
 * the list that helpText and the manual page lay out, so a row added to the table shows in all
 * three.
 */
#include "app/options.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>

#include "app/version.h"
#include "base/log.h"

namespace app {

namespace {

// Returns the index of the first non-space character, or text.size() when the text is empty or all
// blank.
std::size_t skipBlanks(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    return i;
}

// Returns the first index at or after i that is not a digit, which is i itself when text[i] is no
// digit.
std::size_t skipDigits(const std::string& text, std::size_t i) {
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    return i;
}

// None marks a flag that takes no argument. For the other kinds parseCommandLine takes the next
// argument as the value; which number parser runs is decided by the entry's apply function, not by
// this kind.
enum class ValueKind { None, Text, Int, Real };

// One row of the option table: name must equal an argument exactly, value and meaning serve only
// help and the manual, and apply stores the value into Options.
struct OptionEntry {
    const char* name;
    ValueKind kind;
    const char* value;  // how --help and the manual show the value; null for a flag
    OptionGroup group;
    const char* meaning;
    std::function<void(Options&, const std::string&)> apply;
};

// In the order in which arguments are compared with them. The two options that end the run at
// once ("--help", "--version") are answered before this table is searched.
const std::vector<OptionEntry>& optionTable() {
    // Built once, on first use, and shared by parsing, optionHelp and helpText; this order is also
    // the order of the help list and the manual. Matching is exact, so --from and --from-line
    // never clash.
    static const std::vector<OptionEntry> table = {
        {"--data", ValueKind::Text, "DIR", OptionGroup::Game,
         "play the data folder DIR instead of the built-in data",
         [](Options& o, const std::string& v) { o.dataDir = v; }},
        {"--render-room", ValueKind::Int, "N", OptionGroup::Tools,
         "render room N to the PNG picture given by --out",
         [](Options& o, const std::string& v) { o.renderRoom = lenientInt(v); }},
        {"--out", ValueKind::Text, "PATH", OptionGroup::Tools, "output file or folder of the tools",
         [](Options& o, const std::string& v) { o.outPath = v; }},
        {"--render-goldens", ValueKind::Text, "DIR", OptionGroup::Tools,
         "render every room and screen to PNGs in DIR",
         [](Options& o, const std::string& v) { o.renderGoldensDir = v; }},
        {"--quit-after-frames", ValueKind::Int, "N", OptionGroup::Tools,
         "the game and the viewer stop after N frames",
         [](Options& o, const std::string& v) { o.quitAfterFrames = lenientInt(v); }},
        {"--press-f1-at", ValueKind::Int, "N", OptionGroup::Tools,
         "press F1 (screenshot) before frame N, from 0",
         [](Options& o, const std::string& v) { o.pressF1At = lenientInt(v); }},
        {"--replay", ValueKind::Text, "DIR", OptionGroup::Tools,
         "compare the game with the recorded trace in DIR",
         [](Options& o, const std::string& v) { o.replayDir = v; }},
        {"--viewer", ValueKind::None, nullptr, OptionGroup::Tools,
         "open the room and screen viewer",
         [](Options& o, const std::string&) { o.viewer = true; }},
        {"--play-script", ValueKind::Text, "FILE", OptionGroup::Tools,
         "play the play script FILE, capturing pictures",
         [](Options& o, const std::string& v) { o.playScript = v; }},
        {"--capture-at", ValueKind::Text, "LIST", OptionGroup::Tools,
         "capture points of --play-script",
         [](Options& o, const std::string& v) { o.captureAt = v; }},
        {"--render-screens", ValueKind::Text, "DIR", OptionGroup::Tools,
         "render the full screens to PNGs in DIR",
         [](Options& o, const std::string& v) { o.renderScreensDir = v; }},
        {"--autopilot", ValueKind::Text, "FILE", OptionGroup::Tools,
         "search a way through the route script FILE",
         [](Options& o, const std::string& v) { o.autopilotFile = v; }},
        {"--resume", ValueKind::Text, "FILE", OptionGroup::Tools,
         "step file from which --autopilot resumes",
         [](Options& o, const std::string& v) { o.resumeFile = v; }},
        {"--from-line", ValueKind::Int, "N", OptionGroup::Tools,
         "route-script line at which --autopilot starts",
         [](Options& o, const std::string& v) { o.fromLine = lenientInt(v); }},
        {"--from", ValueKind::Int, "N", OptionGroup::Tools, "trace step at which --replay starts",
         [](Options& o, const std::string& v) { o.fromStep = lenientInt(v); }},
        {"--verbose", ValueKind::None, nullptr, OptionGroup::Tools,
         "--replay writes a line per step",
         [](Options& o, const std::string&) { o.verbose = true; }},
        {"--frames", ValueKind::None, nullptr, OptionGroup::Tools,
         "--replay also compares the drawn frames",
         [](Options& o, const std::string&) { o.compareFrames = true; }},
        {"--new-game", ValueKind::None, nullptr, OptionGroup::Tools,
         "--replay starts from a new game, not the snapshot",
         [](Options& o, const std::string&) { o.newGame = true; }},
        {"--check-quicksave", ValueKind::None, nullptr, OptionGroup::Tools,
         "--play-script also checks a quick save round trip",
         [](Options& o, const std::string&) { o.checkQuickSave = true; }},
        {"--start-steps", ValueKind::Text, "FILE", OptionGroup::Tools,
         "steps played before --play-script, --list-bubbles",
         [](Options& o, const std::string& v) { o.startSteps = v; }},
        {"--start-count", ValueKind::Int, "N", OptionGroup::Tools,
         "use only the first N steps of --start-steps",
         [](Options& o, const std::string& v) { o.startCount = lenientInt(v); }},
        {"--list-bubbles", ValueKind::Text, "FILE", OptionGroup::Tools,
         "write every speech bubble of the game to FILE",
         [](Options& o, const std::string& v) { o.listBubbles = v; }},
        {"--opl-replay", ValueKind::Text, "FILE", OptionGroup::Tools,
         "replay the OPL register log FILE",
         [](Options& o, const std::string& v) { o.oplReplay = v; }},
        {"--render-tune", ValueKind::Int, "N", OptionGroup::Tools, "render tune N to a WAV file",
         [](Options& o, const std::string& v) { o.renderTune = lenientInt(v); }},
        {"--seconds", ValueKind::Real, "S", OptionGroup::Tools,
         "seconds of tune --render-tune renders (default 60)",
         [](Options& o, const std::string& v) { o.seconds = lenientReal(v); }},
        {"--beeper", ValueKind::None, nullptr, OptionGroup::Tools,
         "--opl-replay, --render-tune use the PC speaker",
         [](Options& o, const std::string&) { o.beeper = true; }},
        {"--windowed", ValueKind::None, nullptr, OptionGroup::Game,
         "start in a window; fullscreen changes are not stored",
         [](Options& o, const std::string&) { o.windowed = true; }},
        {"--crt-test", ValueKind::Text, "FILE", OptionGroup::Tools,
         "run the CRT filter test on the picture FILE",
         [](Options& o, const std::string& v) { o.crtTest = v; }},
    };
    return table;
}

constexpr const char* kHelpMeaning = "print this list of options and exit";
constexpr const char* kVersionMeaning = "print the version line and exit";

}  // namespace

// The table rows, with a flag's null value shown as empty, then -h, --help and --version appended
// to the game group, where they come last.
std::vector<OptionHelp> optionHelp() {
    std::vector<OptionHelp> list;
    for (const OptionEntry& entry : optionTable()) {
        list.push_back(
            {entry.name, entry.value != nullptr ? entry.value : "", entry.group, entry.meaning});
    }
    list.push_back({"-h, --help", "", OptionGroup::Game, kHelpMeaning});
    list.push_back({"--version", "", OptionGroup::Game, kVersionMeaning});
    return list;
}

std::string helpText() {
    const std::vector<OptionHelp> list = optionHelp();
    // The widest name plus space plus value sets the column where every meaning starts.
    std::size_t width = 0;
    for (const OptionHelp& option : list) {
        width = std::max(width, option.name.size() + 1 + option.value.size());
    }
    std::string text =
        "Usage: klatterby [OPTION]...\n"
        "Plays Klatterby; without options the game starts with its built-in data set.\n";
    const std::pair<OptionGroup, const char*> groups[] = {{OptionGroup::Game, "The game:"},
                                                          {OptionGroup::Tools, "Developer tools:"}};
    for (const auto& [group, title] : groups) {
        text += "\n";
        text += title;
        text += "\n";
        for (const OptionHelp& option : list) {
            if (option.group != group) continue;
            std::string left = option.name;
            if (!option.value.empty()) left += " " + option.value;
            // The padding width + 2 - left.size() is never negative, since width is the maximum.
            // With width 21 from "--quit-after-frames N", "--data DIR" gets 13 spaces, so its
            // meaning starts at column 25 like all the others.
            text += "  " + left + std::string(width + 2 - left.size(), ' ') + option.meaning + "\n";
        }
    }
    return text;
}

// Reads optional blanks, one optional sign and the digits after it, stopping at the first other
// character: "12abc" gives 12, and "", "-" or "abc" give 0.
int lenientInt(const std::string& text) {
    std::size_t i = skipBlanks(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        // Saturate rather than overflow: a huge number means "as far as it goes".
        if (value < static_cast<long long>(INT_MAX) + 1) value = value * 10 + (text[i] - '0');
    }
    if (negative) value = -value;
    // The clamps finish the saturation: "99999999999" gives INT_MAX, and "-2147483648" reads
    // 2147483648, whose negation is exactly INT_MIN.
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// Finds the longest prefix of the form sign, digits, optional fraction, optional exponent, and
// hands only that prefix to strtod.
double lenientReal(const std::string& text) {
    std::size_t start = skipBlanks(text);
    std::size_t i = start;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t digitsStart = i;
    i = skipDigits(text, i);
    bool anyDigits = i > digitsStart;
    // A dot counts only with digits on at least one side: "5." and ".5" are read, while a lone "."
    // leaves anyDigits false and gives 0.0.
    if (i < text.size() && text[i] == '.') {
        const std::size_t fracStart = i + 1;
        const std::size_t fracEnd = skipDigits(text, fracStart);
        if (anyDigits || fracEnd > fracStart) {
            anyDigits = true;
            i = fracEnd;
        }
    }
    if (!anyDigits) return 0.0;
    // An exponent without digits is left off, so "1e" and "1e+" read as 1.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        const std::size_t expEnd = skipDigits(text, j);
        if (expEnd > j) i = expEnd;
    }
    // Only the plain decimal form reaches strtod, so "inf", "nan" and hex never sneak in.
    return std::strtod(text.substr(start, i - start).c_str(), nullptr);
}

// Handles the arguments in order from args[1], skipping the program name. --version and --help
// stop the run when they are reached, so options before them are parsed and then dropped. An
// unknown argument before --help stops the run with 2 instead.
ParseOutcome parseCommandLine(const std::vector<std::string>& args) {
    ParseOutcome outcome;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--version") {
            std::printf("Klatterby (DOS remake) %s\n", kVersion);
            std::fflush(stdout);
            outcome.stop = true;
            outcome.exitCode = 0;
            return outcome;
        }
        if (arg == "--help" || arg == "-h") {
            const std::string text = helpText();
            std::fwrite(text.data(), 1, text.size(), stdout);
            std::fflush(stdout);
            outcome.stop = true;
            outcome.exitCode = 0;
            return outcome;
        }
        const OptionEntry* match = nullptr;
        for (const OptionEntry& entry : optionTable()) {
            if (arg == entry.name) {
                match = &entry;
                break;
            }
        }
        // The rest of the arguments are not looked at.
        if (match == nullptr) {
            base::logMessage(base::kError, "unknown argument %s", arg.c_str());
            outcome.stop = true;
            outcome.exitCode = 2;
            return outcome;
        }
        std::string value;
        // An option that takes a value consumes the next argument whatever it is, even one that
        // looks like an option. As the last argument it gets an empty value, which the number
        // parsers read as 0. A repeated option stores again, so the last one wins.
        if (match->kind != ValueKind::None && i + 1 < args.size()) value = args[++i];
        match->apply(outcome.options, value);
    }
    return outcome;
}

}  // namespace app

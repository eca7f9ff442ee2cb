#include "app/options.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "base/log.h"

namespace app {

namespace {

std::size_t skipBlanks(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    return i;
}

std::size_t skipDigits(const std::string& text, std::size_t i) {
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    return i;
}

enum class ValueKind { None, Text, Int, Real };

struct OptionEntry {
    const char* name;
    ValueKind kind;
    std::function<void(Options&, const std::string&)> apply;
};

// In the order in which arguments are compared with them.
const std::vector<OptionEntry>& optionTable() {
    static const std::vector<OptionEntry> table = {
        {"--data", ValueKind::Text, [](Options& o, const std::string& v) { o.dataDir = v; }},
        {"--render-room", ValueKind::Int,
         [](Options& o, const std::string& v) { o.renderRoom = lenientInt(v); }},
        {"--out", ValueKind::Text, [](Options& o, const std::string& v) { o.outPath = v; }},
        {"--render-goldens", ValueKind::Text,
         [](Options& o, const std::string& v) { o.renderGoldensDir = v; }},
        {"--quit-after-frames", ValueKind::Int,
         [](Options& o, const std::string& v) { o.quitAfterFrames = lenientInt(v); }},
        {"--press-f1-at", ValueKind::Int,
         [](Options& o, const std::string& v) { o.pressF1At = lenientInt(v); }},
        {"--replay", ValueKind::Text, [](Options& o, const std::string& v) { o.replayDir = v; }},
        {"--viewer", ValueKind::None, [](Options& o, const std::string&) { o.viewer = true; }},
        {"--play-script", ValueKind::Text,
         [](Options& o, const std::string& v) { o.playScript = v; }},
        {"--capture-at", ValueKind::Text,
         [](Options& o, const std::string& v) { o.captureAt = v; }},
        {"--render-screens", ValueKind::Text,
         [](Options& o, const std::string& v) { o.renderScreensDir = v; }},
        {"--autopilot", ValueKind::Text,
         [](Options& o, const std::string& v) { o.autopilotFile = v; }},
        {"--resume", ValueKind::Text, [](Options& o, const std::string& v) { o.resumeFile = v; }},
        {"--from-line", ValueKind::Int,
         [](Options& o, const std::string& v) { o.fromLine = lenientInt(v); }},
        {"--from", ValueKind::Int,
         [](Options& o, const std::string& v) { o.fromStep = lenientInt(v); }},
        {"--verbose", ValueKind::None, [](Options& o, const std::string&) { o.verbose = true; }},
        {"--frames", ValueKind::None,
         [](Options& o, const std::string&) { o.compareFrames = true; }},
        {"--new-game", ValueKind::None, [](Options& o, const std::string&) { o.newGame = true; }},
        {"--check-quicksave", ValueKind::None,
         [](Options& o, const std::string&) { o.checkQuickSave = true; }},
        {"--start-steps", ValueKind::Text,
         [](Options& o, const std::string& v) { o.startSteps = v; }},
        {"--start-count", ValueKind::Int,
         [](Options& o, const std::string& v) { o.startCount = lenientInt(v); }},
        {"--list-bubbles", ValueKind::Text,
         [](Options& o, const std::string& v) { o.listBubbles = v; }},
        {"--opl-replay", ValueKind::Text,
         [](Options& o, const std::string& v) { o.oplReplay = v; }},
        {"--render-tune", ValueKind::Int,
         [](Options& o, const std::string& v) { o.renderTune = lenientInt(v); }},
        {"--seconds", ValueKind::Real,
         [](Options& o, const std::string& v) { o.seconds = lenientReal(v); }},
        {"--beeper", ValueKind::None, [](Options& o, const std::string&) { o.beeper = true; }},
        {"--windowed", ValueKind::None, [](Options& o, const std::string&) { o.windowed = true; }},
        {"--crt-test", ValueKind::Text, [](Options& o, const std::string& v) { o.crtTest = v; }},
    };
    return table;
}

}  // namespace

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
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

double lenientReal(const std::string& text) {
    std::size_t start = skipBlanks(text);
    std::size_t i = start;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t digitsStart = i;
    i = skipDigits(text, i);
    bool anyDigits = i > digitsStart;
    if (i < text.size() && text[i] == '.') {
        const std::size_t fracStart = i + 1;
        const std::size_t fracEnd = skipDigits(text, fracStart);
        if (anyDigits || fracEnd > fracStart) {
            anyDigits = true;
            i = fracEnd;
        }
    }
    if (!anyDigits) return 0.0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        const std::size_t expEnd = skipDigits(text, j);
        if (expEnd > j) i = expEnd;
    }
    // Only the plain decimal form reaches strtod, so "inf", "nan" and hex never sneak in.
    return std::strtod(text.substr(start, i - start).c_str(), nullptr);
}

ParseOutcome parseCommandLine(const std::vector<std::string>& args) {
    ParseOutcome outcome;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--version") {
            std::printf("Klatterby (DOS remake) %s\n", "1.0.0");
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
        if (match == nullptr) {
            base::logMessage(base::kError, "unknown argument %s", arg.c_str());
            outcome.stop = true;
            outcome.exitCode = 2;
            return outcome;
        }
        std::string value;
        if (match->kind != ValueKind::None && i + 1 < args.size()) value = args[++i];
        match->apply(outcome.options, value);
    }
    return outcome;
}

}  // namespace app

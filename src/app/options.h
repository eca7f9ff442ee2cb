#pragma once

#include <string>
#include <vector>

namespace app {

// The parsed command line; every field starts at its default. A text option is in effect only
// when its value is non-empty.
struct Options {
    std::string dataDir;
    std::string outPath;
    int renderRoom = -1;
    std::string renderGoldensDir;
    int quitAfterFrames = 0;
    int pressF1At = -1;
    std::string replayDir;
    bool viewer = false;
    std::string playScript;
    std::string captureAt;
    std::string renderScreensDir;
    std::string autopilotFile;
    std::string resumeFile;
    int fromLine = 0;
    int fromStep = -1;
    bool verbose = false;
    bool compareFrames = false;
    bool newGame = false;
    bool checkQuickSave = false;
    std::string startSteps;
    int startCount = -1;
    std::string listBubbles;
    std::string oplReplay;
    int renderTune = -1;
    double seconds = 60.0;
    bool beeper = false;
    bool windowed = false;
    std::string crtTest;
};

// How --help and the manual page sort the options: what a player needs, and the developer tools.
enum class OptionGroup { Game, Tools };

// One option as --help and the manual page describe it.
struct OptionHelp {
    std::string name;   // "--data", or "-h, --help" for an option with a short form
    std::string value;  // "DIR", empty for a flag
    OptionGroup group;
    std::string meaning;  // one line
};

// Every option the parser knows, "--help" and "--version" included, in the parser's order.
std::vector<OptionHelp> optionHelp();

// The text "--help" prints: a usage line, then the options of each group.
std::string helpText();

// What the scan of the arguments decided: go on with the options, or end at once with a code.
struct ParseOutcome {
    Options options;
    bool stop = false;  // "--help", "-h", "--version" (code 0) or an unknown argument (code 2)
    int exitCode = 0;
};

// Scans args[1..]; prints the version line for "--version", the help text for "--help" or "-h",
// and logs "unknown argument %s".
ParseOutcome parseCommandLine(const std::vector<std::string>& args);

// Lenient number reading: optional leading blanks, an optional sign, then digits (and for reals a
// fraction and an exponent) up to the first other character; text that is no number reads as 0.
int lenientInt(const std::string& text);
double lenientReal(const std::string& text);

}  // namespace app

#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/play/game_data.h"
#include "gfx/core/picture.h"

namespace app {

class PauseFlow;

// One line of a play script: the inputs held from tick `first` to tick `last` inclusive, and the
// keys pressed at tick `first`.
struct PlayScriptRecord {
    int first = 0;
    int last = 0;
    std::uint8_t held = 0;  // up 1, down 2, left 4, right 8, fire 16
    bool esc = false;
    bool enter = false;
    bool start = false;
    bool f5 = false;
    bool f8 = false;
    bool operator==(const PlayScriptRecord&) const = default;
};

inline constexpr std::size_t kMaxPlayScriptBytes = std::size_t{16} << 20;

// The records of a script's text in file order. A line is "TICK words..." or "FIRST-LAST words...",
// "#" starts a comment, blank lines are skipped. Ticks are read leniently: the digits up to the
// first other character, none giving 0 ("5x" is 5); a range that ends before it starts holds
// nothing, but its keys act at its first tick. The words are up, down, left, right, space or fire,
// esc, enter, start, f5 and f8; any other refuses the script with "NAME:LINE: why".
std::variant<std::vector<PlayScriptRecord>, std::string> parsePlayScript(std::string_view text,
                                                                         const std::string& name);

// What a record's keys do at its first tick, as the play mode's events would deliver them: the
// captured key, menu commands while the menu is open, else the hotkeys esc, f5 and f8, which
// alone take the game's picture; `picture` renders it, and only when one of them is pressed.
void pressScriptKeys(const PlayScriptRecord& record, PauseFlow& flow,
                     const std::function<gfx::RgbaPicture()>& picture);

// The ticks of "--capture-at": the pieces between commas, read leniently, in the order given.
std::vector<int> parseCaptureList(const std::string& text);

// Plays the game headless from the title (after the start steps, when given) with the script's
// inputs, menu keys and hotkeys, through the same GameApp and pause menu as the play mode. Writes
// "sounds.txt", "music.txt" and the captured "frame_%05d.png" and "screen_%05d.png" into outDir,
// whose "user" folder holds the settings and saves. 0, or 1 when something cannot be loaded or
// written (a capture included: the run goes on, then fails), the simulation stopped, or the
// quick-save check failed.
int runPlayScript(const GameData& data, const std::filesystem::path& dataRoot,
                  const std::filesystem::path& scriptPath, const std::string& captureAt,
                  const std::filesystem::path& outDir, bool checkQuickSave,
                  const std::filesystem::path& startSteps, int startCount);

}  // namespace app

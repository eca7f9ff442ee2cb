/*
 * Builds the manual page as one roff string, section by section in a fixed order. The option lists
 * come from optionHelp, so they match --help. The controller section takes its buttons from the
 * default bindings, while the keys, files and data sections are fixed text. Each name and meaning
 * taken from a table passes through roffText, so it may hold dots, hyphens and backslashes without
 * roff reading them as markup.
 */
#include "app/man_page.h"

#include <utility>
#include <vector>

#include "app/options.h"
#include "app/play/input_mapper.h"
#include "app/version.h"

namespace app {

namespace {

// roff reads a leading "." or "'" as a request and "\" as an escape; hyphens in option names
// must stay plain hyphens so that they can be searched for and copied.
std::string roffText(const std::string& text) {
    // Escapes one character at a time, so the output only grows: a-b\c becomes a\-b\ec.
    std::string out;
    for (char c : text) {
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-') {
            out += "\\-";
        } else {
            out += c;
        }
    }
    // The test is on the escaped text, whose first character is a dot or quote only when the
    // input's was. Each such text starts a line here, so the zero-width \& in front keeps roff
    // from taking it as a request: .5 becomes \&.5.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

// Writes one tagged paragraph per option of the group, in optionHelp order: the name in bold, the
// value (if any) in italic and unescaped, then the meaning with a closing period. For the game
// group this puts -h, --help and --version last.
void appendOptions(std::string& page, OptionGroup group) {
    for (const OptionHelp& option : optionHelp()) {
        if (option.group != group) continue;
        page += ".TP\n\\fB" + roffText(option.name) + "\\fR";
        if (!option.value.empty()) page += " \\fI" + option.value + "\\fR";
        page += "\n" + roffText(option.meaning) + ".\n";
    }
}

// A button as the controller mapping page names it, with the name most controllers print on it
// where that differs.
std::string buttonLabel(int button) {
    // buttonName gives the base name, and each check that matches appends the name printed on the
    // controller.
    std::string label = buttonName(button);
    if (button == SDL_CONTROLLER_BUTTON_BACK) label += " (Back)";
    if (button == kPauseButton) label += " (Start)";
    if (button == kRewindButton) label += " (left shoulder)";
    return label;
}

// The buttons come from the default bindings, so the page says what the game does.
void appendController(std::string& page) {
    page +=
        ".SH CONTROLLER\n"
        "Any number of game controllers can be plugged in and pulled out while the game runs; "
        "they all steer at once.\n"
        "The buttons are named as on the controller mapping page of the pause menu.\n";
    // The d-pad line comes first and is fixed; bound actions follow in the order of meanings, then
    // the fixed rewind and pause buttons.
    std::vector<std::pair<std::string, std::string>> entries = {
        {"D-PAD, LEFT STICK", "walk; up jumps and down rides a lift, as the arrow keys do; fixed"},
    };
    const std::pair<int, const char*> meanings[] = {
        {kJump, "jump; on the title and end screens and in a speech bubble also fire"},
        {kActionButton, "fire: pick up, talk, use; also closes a speech bubble"},
        {kQuickSaveAction, "quick save"},
        {kQuickLoadAction, "quick load"},
        {kScreenshotAction, "screenshot"},
    };
    const ButtonBindings buttons = defaultButtonBindings();
    std::vector<std::string> unbound;
    for (const auto& [action, meaning] : meanings) {
        // A negative binding means no button: the action's name goes into the unbound sentence
        // instead of getting a paragraph of its own.
        if (buttons[action] < 0) {
            unbound.push_back(actionName(action));
        } else {
            entries.emplace_back(buttonLabel(buttons[action]), meaning);
        }
    }
    entries.emplace_back(buttonLabel(kRewindButton),
                         "held: rewind, as Backspace; on the game-over and ending screens, the "
                         "instant replay; fixed");
    entries.emplace_back(buttonLabel(kPauseButton),
                         "the pause menu; in it the d-pad or the left stick moves, A chooses, B "
                         "goes back and this button closes it; fixed");
    for (const auto& [button, meaning] : entries) {
        page += ".TP\n.B " + roffText(button) + "\n" + roffText(meaning) + ".\n";
    }
    page += ".PP\n";
    // Joins the unbound names as prose: the first with nothing before it, the last with " and ",
    // the rest with ", ". Names A, B, C give "A, B and C", and a single name stands alone.
    for (std::size_t i = 0; i < unbound.size(); ++i) {
        page += (i == 0 ? "" : i + 1 == unbound.size() ? " and " : ", ") + unbound[i];
    }
    // The verb agrees with the count; with no unbound action this clause is left out and the
    // paragraph starts with the closing sentence.
    if (!unbound.empty()) {
        page += unbound.size() == 1 ? " has no button until one is given to it; "
                                    : " have no button until one is given to them; ";
    }
    page +=
        "the controller mapping page of the pause menu gives buttons to jump, fire, quick "
        "save, quick load and screenshot (a button already used swaps with it).\n";
}

}  // namespace

std::string manPage() {
    std::string page;
    // The title line: page name, section 6, an empty date field, the source string with kVersion,
    // and the manual name.
    page += std::string(".TH KLATTERBY 6 \"\" \"Klatterby ") + kVersion + "\" \"Games\"\n";
    // Hand-written roff: hyphens here are escaped in the literal itself, as they are for --data in
    // the DATA section, because this text skips roffText.
    page += ".SH NAME\nklatterby \\- a platform adventure with a clock to mend\n";
    page += ".SH SYNOPSIS\n.B klatterby\n[\\fIOPTION\\fR]...\n";
    page +=
        ".SH DESCRIPTION\n"
        "Wobbert has to find the five stolen parts of the town clock and bring them to Old "
        "Tock, whose workshop is the first room.\n"
        "Without options the game starts with the data set built into the program, "
        "fullscreen or in a window as the settings say.\n"
        "The other options run the developer tools; each runs on its own and ends the "
        "program when it is done.\n";
    page += ".SH OPTIONS\n.SS The game\n";
    appendOptions(page, OptionGroup::Game);
    page += ".SS Developer tools\n";
    appendOptions(page, OptionGroup::Tools);

    // Fixed text, not built from any key bindings, unlike the controller section.
    const std::vector<std::pair<const char*, const char*>> keys = {
        {"Left, Right", "walk; steps and stairs are climbed by walking"},
        {"Up", "jump; with Left or Right held, jump in that direction"},
        {"Down", "in a cage lift once it is switched on, ride it down (Up rides it up)"},
        {"Space", "fire: pick up, talk, use; also closes a speech bubble"},
        {"F5", "quick save"},
        {"F8", "quick load; on the title screen, go on from the quick save"},
        {"F1", "screenshot"},
        {"Backspace",
         "held: the game runs backwards through the last minute; on the game-over "
         "and ending screens, an instant replay of the last 30 seconds"},
        {"Escape", "the pause menu (settings, saves, keys); on the title screen it quits"},
        {"F11, Alt+Return", "switch between window and fullscreen"},
    };
    page += ".SH KEYS\n";
    for (const auto& [key, meaning] : keys) {
        page += ".TP\n.B " + roffText(key) + "\n" + roffText(meaning) + ".\n";
    }
    page +=
        ".PP\nEvery key but Escape, Return, Backspace and F11 can be changed in the pause "
        "menu.\n";
    appendController(page);

    page +=
        ".SH FILES\n"
        "The per-user files are kept in the user's data folder,\n"
        ".IR ~/.local/share/Wobbert/Klatterby/\n"
        "(under\n.B $XDG_DATA_HOME\nwhen that is set).\n";
    // Paths are relative to the per-user folder named just above.
    const std::vector<std::pair<const char*, const char*>> files = {
        {"settings.json", "the settings: display, sound, keys and controller buttons"},
        {"quicksave.json", "the quick save written by F5 and read by F8"},
        {"saves/slot_N.json",
         "the saved game in slot N of the pause menu, with its thumbnail picture "
         "saves/slot_N.png beside it"},
        {"screenshots/wobbert_DATE_TIME.png", "the pictures taken with F1"},
    };
    for (const auto& [file, meaning] : files) {
        page += ".TP\n.I " + roffText(file) + "\n" + roffText(meaning) + ".\n";
    }
    page +=
        ".SH ENVIRONMENT\n"
        ".TP\n.B XDG_DATA_HOME\n"
        "where the per-user folder\n.I Wobbert/Klatterby\nis made (default "
        "\\fI~/.local/share\\fR).\n";
    page +=
        ".SH DATA\n"
        "The game's data set (pictures, sounds, music and the world) is built into the "
        "program.\n"
        "With\n.B \\-\\-data\n.I DIR\n"
        "it is read from the folder\n.I DIR\ninstead, which holds\n.I assets/\nand\n"
        ".IR world/world.json ;\n"
        "the tools under\n.I tools/content/\nin the source tree make such a folder.\n";
    // Exit code 2 matches what parseCommandLine returns for an unknown argument, and 0 what it
    // returns after --help or --version.
    page +=
        ".SH EXIT STATUS\n"
        "0 when the game or the tool ended normally, 1 when it failed, and 2 for an unknown "
        "argument.\n";
    return page;
}

}  // namespace app

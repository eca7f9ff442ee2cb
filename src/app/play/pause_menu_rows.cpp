/*
 * Defines the row tables of the main, settings, cheats, keyboard and controller pages as constexpr
 * arrays of MenuRow. Each row is built by a MenuRows helper that fills in its label, kind and
 * function pointers. MenuRows is PauseMenu's friend, so its captureless lambdas and static
 * functions read and change the menu's settings, cheats, page stack and results directly. A
 * changed setting queues a settings result and a flipped cheat queues a cheats result, which
 * PauseFlow then acts on. pageRows hands PauseMenu the table for a page; pages without one get an
 * empty span.
 */
#include "app/play/pause_menu_rows.h"

#include <algorithm>
#include <string_view>

#include "sim/simulation.h"

namespace app {

namespace {

const char* yesNo(bool value) {
    return value ? "YES" : "NO";
}

}  // namespace

// The kinds of row the pages are made of, and what each does to the menu.
struct MenuRows {
    using Row = MenuRow;
    using Value = MenuRow::Value;
    using Action = MenuRow::Action;

    // Only ok is set, so left and right do nothing on these rows.
    static constexpr Row command(const char* label, Action ok) {
        return {.label = label, .ok = ok};
    }

    template <PageKind page, int row>
    static constexpr Row subPage(const char* label) {
        return {.label = label,
                .kind = ui::MenuRowKind::kSubPage,
                .ok = [](PauseMenu& menu, const Row&) { menu.push(page, row); }};
    }

    // A pointer to a bool member of Settings picks the flag, so one helper serves fullscreen, CRT
    // and rewind; left and right both flip it.
    template <bool Settings::*flag>
    static constexpr Row toggle(const char* label) {
        return {.label = label,
                .kind = ui::MenuRowKind::kToggle,
                .value = [](const PauseMenu& menu, const Row&) -> std::string {
                    return yesNo(menu.settings_.*flag);
                },
                .change =
                    [](PauseMenu& menu, int) {
                        menu.settings_.*flag = !(menu.settings_.*flag);
                        menu.settingsChanged();
                    }};
    }

    template <int Settings::*volume>
    static constexpr Row slider(const char* label, bool music) {
        return {.label = label,
                .kind = ui::MenuRowKind::kSlider,
                .music = music,
                .level = [](const PauseMenu& menu) { return menu.settings_.*volume; },
                .change =
                    [](PauseMenu& menu, int delta) {
                        // Moves by delta, clamped to 0 to kMaxVolume. Left at 0 stays at 0 but
                        // still queues a settings result.
                        menu.settings_.*volume =
                            std::clamp(menu.settings_.*volume + delta, 0, kMaxVolume);
                        menu.settingsChanged();
                    }};
    }

    static constexpr Row audioMode(const char* label) {
        return {.label = label,
                .kind = ui::MenuRowKind::kChoice,
                .value = [](const PauseMenu& menu, const Row&) -> std::string {
                    return menu.settings_.audioMode == kAudioSpeaker ? "PC SPEAKER" : "ADLIB (FM)";
                },
                .change =
                    [](PauseMenu& menu, int) {
                        // Any mode other than the speaker becomes the speaker, and the speaker
                        // becomes AdLib.
                        menu.settings_.audioMode =
                            menu.settings_.audioMode == kAudioSpeaker ? kAudioAdlib : kAudioSpeaker;
                        menu.settingsChanged();
                    }};
    }

    // Left and right both flip a cheat.
    template <std::uint8_t bit>
    static constexpr Row cheat(const char* label) {
        return {.label = label,
                .kind = ui::MenuRowKind::kToggle,
                .value = [](const PauseMenu& menu, const Row&) -> std::string {
                    return yesNo((menu.cheats_ & bit) != 0);
                },
                .change =
                    [](PauseMenu& menu, int) {
                        // Only the menu's cheat byte changes, and a cheats result, not a settings
                        // result, is queued, so a cheat never reaches the settings file.
                        menu.cheats_ ^= bit;
                        menu.results_.push_back({kResultCheats, 0});
                    }};
    }

    // The row's action indexes the bindings. OK only starts a key capture; keyCaptured later
    // stores the pressed key for that action.
    static constexpr Row key(int action) {
        return {.action = action,
                .value = [](const PauseMenu& menu,
                            const Row& row) { return keyName(menu.settings_.keys[row.action]); },
                .ok = [](PauseMenu& menu, const Row&) { menu.capture_ = kCaptureKey; }};
    }

    static constexpr Row button(int action) {
        return {
            .action = action,
            .value = [](const PauseMenu& menu,
                        const Row& row) { return buttonName(menu.settings_.buttons[row.action]); },
            .ok = [](PauseMenu& menu, const Row&) { menu.capture_ = kCaptureButton; }};
    }

    // A binding no one can change, shown for completeness.
    static constexpr Row fixed(const char* label, Value value) {
        // Not selectable, so up and down step over it. With no ok or change set, it does nothing
        // even when selected.
        return {.label = label, .selectable = false, .value = value};
    }

    static void resume(PauseMenu& menu, const Row&) { menu.close(); }
    static bool canSave(const PauseMenu& menu) { return menu.canSave_; }
    // SAVE can still be chosen when saving is not possible; it then explains why in a message
    // instead of opening the page.
    static void save(PauseMenu& menu, const Row&) {
        if (menu.canSave_) {
            menu.push(kSavePage, 0);
        } else {
            menu.showMessage("CANNOT SAVE NOW", "CLOSE THE MESSAGE FIRST");
        }
    }
    static void load(PauseMenu& menu, const Row&) {
        // Pushing the page reads the slots, once; the page then opens on the latest.
        menu.push(kLoadPage, 0);
        // With no readable slot the page opens on row 0, the quick save, where OK then does
        // nothing.
        const int latest = menu.latestValidSlot();
        menu.pages_.back().row = latest < 0 ? 0 : latest;
    }
    static void quit(PauseMenu& menu, const Row&) { menu.pushConfirm(kConfirmTitle); }
    static void restoreKeys(PauseMenu& menu, const Row&) {
        // Replaces the menu's copy of every key binding; the change reaches the file through the
        // settings result.
        menu.settings_.keys = defaultKeyBindings();
        menu.settingsChanged();
    }
    static void restoreButtons(PauseMenu& menu, const Row&) {
        menu.settings_.buttons = defaultButtonBindings();
        menu.settingsChanged();
    }
};

namespace {

using Row = MenuRow;
using R = MenuRows;

// SAVE is the one row with an availability check, which only greys it in the view.
constexpr Row kMainRows[] = {
    R::command("RESUME", &R::resume),
    {.label = "SAVE", .available = &R::canSave, .ok = &R::save},
    R::command("LOAD", &R::load),
    R::subPage<kSettingsPage, 0>("SETTINGS"),
    R::subPage<kCheatsPage, 0>("CHEATS"),
    R::command("QUIT", &R::quit),
};

// The first seven rows keep the numbers a script of the settings page counts on; REWIND, which
// came later, follows them. A new setting is one more line here.
constexpr Row kSettingsRows[] = {
    R::toggle<&Settings::fullscreen>("FULLSCREEN"),
    R::slider<&Settings::soundVolume>("SOUND FX VOLUME", false),
    R::slider<&Settings::musicVolume>("MUSIC VOLUME", true),
    R::toggle<&Settings::crt>("CRT EFFECT"),
    R::audioMode("AUDIO MODE"),
    R::subPage<kKeyboardPage, 0>("KEYBOARD MAPPING"),
    R::subPage<kControllerPage, 1>("CONTROLLER MAPPING"),
    R::toggle<&Settings::rewind>("REWIND"),
};

// Each row's template bit is a sim input flag; the menu's single cheat byte holds them all.
constexpr Row kCheatRows[] = {
    R::cheat<sim::kInputInfiniteLives>("INFINITE LIVES"),
    R::cheat<sim::kInputInfiniteEnergy>("INFINITE ENERGY"),
};

// The mapping pages end with the rewind's fixed key and button, which came later.
constexpr Row kKeyboardRows[] = {
    R::key(kMoveLeft),
    R::key(kMoveRight),
    R::key(kJump),
    R::key(kDown),
    R::key(kActionButton),
    R::key(kQuickSaveAction),
    R::key(kQuickLoadAction),
    R::key(kScreenshotAction),
    R::fixed("PAUSE MENU",
             [](const PauseMenu&, const Row&) -> std::string { return "ESC (FIXED)"; }),
    R::command("RESTORE DEFAULTS", &R::restoreKeys),
    R::fixed("REWIND",
             [](const PauseMenu&, const Row&) { return keyName(kRewindKey) + " (FIXED)"; }),
};

// Movement has no changeable button, so the pad's directions appear only as a fixed row.
constexpr Row kControllerRows[] = {
    R::fixed("MOVE",
             [](const PauseMenu&, const Row&) -> std::string { return "D-PAD / LEFT STICK"; }),
    R::button(kJump),
    R::button(kActionButton),
    R::button(kQuickSaveAction),
    R::button(kQuickLoadAction),
    R::button(kScreenshotAction),
    R::fixed("PAUSE MENU",
             [](const PauseMenu&, const Row&) -> std::string { return "MENU (FIXED)"; }),
    R::command("RESTORE DEFAULTS", &R::restoreButtons),
    R::fixed("REWIND",
             [](const PauseMenu&, const Row&) { return buttonName(kRewindButton) + " (FIXED)"; }),
};

// Compares label text through string_view rather than pointers, so a constant expression can find
// a row by name; -1 when no row has the label.
constexpr int rowLabelled(std::span<const Row> rows, std::string_view label) {
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (rows[row].label && rows[row].label == label) return static_cast<int>(row);
    }
    return -1;
}

// The build breaks if a row moves in the table and no longer matches the row numbers in the
// header.
static_assert(rowLabelled(kSettingsRows, "KEYBOARD MAPPING") == kKeyboardRow);
static_assert(rowLabelled(kSettingsRows, "CONTROLLER MAPPING") == kControllerMappingRow);
static_assert(rowLabelled(kSettingsRows, "REWIND") == kRewindRow);

}  // namespace

// Save, load, confirm and message pages, and any other kind, get an empty span; PauseMenu then
// handles their rows in its own switch.
std::span<const MenuRow> pageRows(PageKind kind) {
    switch (kind) {
        case kMainPage:
            return kMainRows;
        case kSettingsPage:
            return kSettingsRows;
        case kCheatsPage:
            return kCheatRows;
        case kKeyboardPage:
            return kKeyboardRows;
        case kControllerPage:
            return kControllerRows;
        default:
            return {};
    }
}

}  // namespace app

// The pause menu's pages: navigation, disabled rows, every OK action and change, capture with
// cancel and swaps, and the results each produces.
#include "app/play/pause_menu.h"
#include "app/play/save_slots.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using app::MenuCommand;
using app::MenuPage;
using app::MenuResult;
using app::PauseMenu;

// One-letter aliases keep the command lists in the tables short. M is the menu button, which the
// table shows closing the whole menu even from a page several levels deep.
constexpr MenuCommand U = app::kMenuUp, D = app::kMenuDown, L = app::kMenuLeft, R = app::kMenuRight,
                      K = app::kMenuOk, B = app::kMenuBack, M = app::kMenuButton;

// Slots as text, slot 0 first: '-' none, 'x' unreadable, a digit a valid save of that time.
std::vector<ui::SlotInfo> slotsOf(const std::string& text) {
    // Nine slots, indexed 0 to 8. The text must be at most nine characters; a shorter text leaves
    // the remaining slots empty.
    std::vector<ui::SlotInfo> slots(9);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '-') continue;
        slots[i].exists = true;
        slots[i].valid = text[i] != 'x';
        // A digit d gives time 1000 + d, so 3 becomes 1003 and a higher digit means a newer save.
        // The load page picks its starting row by this time.
        if (slots[i].valid) slots[i].time = text[i] - '0' + 1000;
    }
    return slots;
}

// One row of the navigation table: the slot text, whether saving is allowed, the commands sent in
// order, the page stack expected afterwards, and all results gathered across the commands.
struct Case {
    const char* name;
    std::string slots;
    bool canSave;
    std::vector<MenuCommand> commands;
    std::vector<MenuPage> pages;  // the stack afterwards
    std::vector<MenuResult> results;
};

// Pages are written as {kind, selected row}. On the main page the cases use row 0 resume, 1 save,
// 2 load, 3 settings, 4 cheats and 5 quit, and up from 0 wraps to 5. On the save page, row r
// writes slot r + 1, so row 2 saves slot 3. On the load page, the row is the slot index itself, so
// row 3 loads slot 3. A confirm page opens on row 0, the NO answer, and right moves to the yes
// answer.
const std::vector<Case> kCases = {
    {"down wraps from quit to resume", "---------", true, {U, U, D}, {{app::kMainPage, 5}}, {}},
    {"back on main closes", "---------", true, {D, B}, {}, {}},
    {"menu button closes from a deep page", "---------", true, {D, D, D, D, K, M}, {}, {}},
    {"resume closes", "---------", true, {K}, {}, {}},
    {"save into an empty slot",
     "---------",
     true,
     {D, K, D, K},
     {{app::kMainPage, 1}, {app::kSavePage, 1}},
     {{app::kResultSave, 2}}},
    {"save into an existing slot asks, NO preselected",
     "---3-----",
     true,
     {D, K, D, D, K},
     {{app::kMainPage, 1}, {app::kSavePage, 2}, {app::kConfirmPage, 0}},
     {}},
    {"overwrite answered no goes back",
     "---3-----",
     true,
     {D, K, D, D, K, K},
     {{app::kMainPage, 1}, {app::kSavePage, 2}},
     {}},
    {"overwrite answered save",
     "---3-----",
     true,
     {D, K, D, D, K, R, K},
     {{app::kMainPage, 1}, {app::kSavePage, 2}},
     {{app::kResultSave, 3}}},
    {"overwrite of an unreadable slot asks too",
     "-x-------",
     true,
     {D, K, K},
     {{app::kMainPage, 1}, {app::kSavePage, 0}, {app::kConfirmPage, 0}},
     {}},
    {"overwrite dialog: back returns, up does nothing",
     "---3-----",
     true,
     {D, K, D, D, K, U, B},
     {{app::kMainPage, 1}, {app::kSavePage, 2}},
     {}},
    {"save not possible shows a message",
     "---------",
     false,
     {D, K},
     {{app::kMainPage, 1}, {app::kMessagePage, 0}},
     {}},
    {"the message closes with OK", "---------", false, {D, K, K}, {{app::kMainPage, 1}}, {}},
    {"load opens on the latest valid slot",
     "---3-5---",
     true,
     {D, D, K},
     {{app::kMainPage, 2}, {app::kLoadPage, 5}},
     {}},
    {"load skips invalid slots and wraps",
     "---3-5-x-",
     true,
     {D, D, K, D, D, D},
     {{app::kMainPage, 2}, {app::kLoadPage, 3}},
     {}},
    {"load the selected slot",
     "---3-5---",
     true,
     {D, D, K, U, K},
     {{app::kMainPage, 2}, {app::kLoadPage, 3}},
     {{app::kResultLoad, 3}}},
    {"load: first of equal times",
     "-4--4----",
     true,
     {D, D, K},
     {{app::kMainPage, 2}, {app::kLoadPage, 1}},
     {}},
    {"load with nothing valid stays on row 0, OK does nothing",
     "-x-------",
     true,
     {D, D, K, D, K},
     {{app::kMainPage, 2}, {app::kLoadPage, 0}},
     {}},
    {"quit asks and returns to title",
     "---------",
     true,
     {U, K, R, K},
     {{app::kMainPage, 5}},
     {{app::kResultTitle, 0}}},
    {"quit cancelled", "---------", true, {U, K, K}, {{app::kMainPage, 5}}, {}},
    {"settings toggles by left, right and OK",
     "---------",
     true,
     {D, D, D, K, L, D, D, D, K},
     {{app::kMainPage, 3}, {app::kSettingsPage, 3}},
     {{app::kResultSettings, 0}, {app::kResultSettings, 0}}},
    // Rows 5 and 6 are the two mapping pages, counted from the top; REWIND is the last row.
    {"settings: keyboard page at row 0",
     "---------",
     true,
     {D, D, D, K, D, D, D, D, D, K},
     {{app::kMainPage, 3}, {app::kSettingsPage, 5}, {app::kKeyboardPage, 0}},
     {}},
    {"settings: controller page at row 1",
     "---------",
     true,
     {D, D, D, K, D, D, D, D, D, D, K},
     {{app::kMainPage, 3}, {app::kSettingsPage, 6}, {app::kControllerPage, 1}},
     {}},
    {"keyboard page skips the fixed rewind and pause rows",
     "---------",
     true,
     {D, D, D, K, U, U, U, K, U, U},
     {{app::kMainPage, 3}, {app::kSettingsPage, 5}, {app::kKeyboardPage, 7}},
     {}},
    {"controller page skips move, pause and rewind rows",
     "---------",
     true,
     {D, D, D, K, U, U, K, U, D, D, D, D, D, D},
     {{app::kMainPage, 3}, {app::kSettingsPage, 6}, {app::kControllerPage, 7}},
     {}},
    {"keyboard restore defaults",
     "---------",
     true,
     {D, D, D, K, U, U, U, K, U, K},
     {{app::kMainPage, 3}, {app::kSettingsPage, 5}, {app::kKeyboardPage, 9}},
     {{app::kResultSettings, 0}}},
    {"settings: rewind toggles on the last row",
     "---------",
     true,
     {D, D, D, K, U, R, K, L},
     {{app::kMainPage, 3}, {app::kSettingsPage, 7}},
     {{app::kResultSettings, 0}, {app::kResultSettings, 0}, {app::kResultSettings, 0}}},
    {"cheats toggle",
     "---------",
     true,
     {D, D, D, D, K, R, D, K},
     {{app::kMainPage, 4}, {app::kCheatsPage, 1}},
     {{app::kResultCheats, 0}, {app::kResultCheats, 0}}},
};

// Each case gets a fresh menu opened on the main page with its own slots and canSave. Results are
// collected after every command.
TEST(PauseMenu, NavigationTable) {
    for (const Case& c : kCases) {
        PauseMenu menu([&] { return slotsOf(c.slots); });
        menu.openMain({}, 0, c.canSave, {});
        std::vector<MenuResult> results;
        for (MenuCommand command : c.commands) {
            menu.navigate(command);
            // Results pile up until taken, and taking them clears the list. Otherwise the first
            // settings result of the toggle case would be counted again after each later command.
            for (const MenuResult& r : menu.takeResults()) results.push_back(r);
        }
        EXPECT_EQ(menu.pages(), c.pages) << c.name;
        EXPECT_EQ(results, c.results) << c.name;
    }
}

// Each slot page reads the slots once when it opens and once when it comes back to the top: every
// read parses every save, and logs every broken one.
TEST(PauseMenu, SlotsAreReadOncePerPageShown) {
    struct Case {
        const char* name;
        std::vector<MenuCommand> commands;
        int reads;
    };
    const Case cases[] = {
        {"load page", {D, D, K}, 1},
        {"save page", {D, K}, 1},
        {"load page and back", {D, D, K, B}, 1},
        {"load page twice", {D, D, K, B, K}, 2},
        {"save page, confirm, back to the page", {D, K, D, K, B}, 2},
    };
    for (const Case& c : cases) {
        int reads = 0;
        // The reader counts its calls. In the last case, going back from the confirm page puts the
        // save page on top again, which reads a second time. Going back from the load page to the
        // main page reads nothing.
        PauseMenu menu([&reads] {
            ++reads;
            return slotsOf("--3-5----");
        });
        menu.openMain({}, 0, true, {});
        for (MenuCommand command : c.commands) menu.navigate(command);
        EXPECT_EQ(reads, c.reads) << c.name;
    }
}

// Walks the settings rows in order: fullscreen, sound, music, CRT, audio mode, the two mapping
// rows and rewind. The nine results come from fullscreen, sound twice, music twice, CRT, audio
// mode twice and rewind. OK on a volume and left or right on a mapping row add none.
TEST(PauseMenu, VolumesClampAndTogglesFlip) {
    PauseMenu menu([] { return slotsOf("---------"); });
    app::Settings settings;
    settings.musicVolume = 1;
    menu.openMain(settings, 0, true, {});
    for (MenuCommand c : {D, D, D, K}) menu.navigate(c);  // settings page, fullscreen row
    menu.navigate(R);
    EXPECT_FALSE(menu.settings().fullscreen);
    menu.navigate(D);
    menu.navigate(R);  // sound volume 10 stays 10
    EXPECT_EQ(menu.settings().soundVolume, 10);
    menu.navigate(L);
    EXPECT_EQ(menu.settings().soundVolume, 9);
    menu.navigate(D);
    menu.navigate(L);
    menu.navigate(L);  // music 1 -> 0 -> 0
    EXPECT_EQ(menu.settings().musicVolume, 0);
    menu.navigate(K);  // OK on a volume does nothing
    menu.navigate(D);
    menu.navigate(L);
    EXPECT_FALSE(menu.settings().crt);
    menu.navigate(D);
    menu.navigate(R);
    EXPECT_EQ(menu.settings().audioMode, app::kAudioSpeaker);
    menu.navigate(L);
    EXPECT_EQ(menu.settings().audioMode, app::kAudioAdlib);
    const app::Settings before = menu.settings();
    for (MenuCommand c : {D, R, L, D, R, L}) menu.navigate(c);  // the two mapping rows
    EXPECT_EQ(menu.settings(), before);
    menu.navigate(D);
    menu.navigate(R);  // REWIND, after them
    EXPECT_FALSE(menu.settings().rewind);
    // Every change reports, even one that the clamp undoes.
    EXPECT_EQ(menu.takeResults().size(), 9u);
}

TEST(PauseMenu, CheatBits) {
    PauseMenu menu([] { return slotsOf("---------"); });
    menu.openMain({}, 0, true, {});
    // OK on row 0 flips 0x20 and left on row 1 flips 0x40, giving 0x60. Right on row 1 then flips
    // 0x40 back, leaving 0x20. OK, left and right all toggle the bit rather than set it.
    for (MenuCommand c : {D, D, D, D, K, K, D, L}) menu.navigate(c);
    EXPECT_EQ(menu.cheats(), 0x60);
    menu.navigate(R);
    EXPECT_EQ(menu.cheats(), 0x20);
}

// Opens the keyboard page on the given action row and starts a capture.
void startKeyCapture(PauseMenu& menu, int row) {
    // Three ups from settings row 0 wrap to row 5, the keyboard row, and OK opens the keyboard
    // page on its row 0. The downs that follow equal the target row only while no skipped fixed
    // row lies before it, as is the case for kJump.
    for (MenuCommand c : {D, D, D, K, U, U, U, K}) menu.navigate(c);
    for (int i = 0; i < row; ++i) menu.navigate(D);
    menu.navigate(K);
    ASSERT_EQ(menu.capture(), app::kCaptureKey);
}

TEST(PauseMenu, KeyCaptureCancelRefuseAndSwap) {
    const app::KeyBindings defaults = app::defaultKeyBindings();
    struct KeyCase {
        int scancode;
        bool changed;
    };
    // Escape and F11 end the capture but leave the jump key at its default and report nothing. Q
    // becomes the new jump key and reports once.
    for (const KeyCase& k : {KeyCase{SDL_SCANCODE_ESCAPE, false}, KeyCase{SDL_SCANCODE_F11, false},
                             KeyCase{SDL_SCANCODE_Q, true}}) {
        PauseMenu menu([] { return slotsOf("---------"); });
        menu.openMain({}, 0, true, {});
        startKeyCapture(menu, app::kJump);
        menu.navigate(D);  // ignored while capturing
        EXPECT_EQ(menu.pages().back().row, app::kJump);
        menu.keyCaptured(k.scancode);
        EXPECT_EQ(menu.capture(), app::kCaptureNone);
        EXPECT_EQ(menu.settings().keys[app::kJump], k.changed ? k.scancode : defaults[app::kJump]);
        EXPECT_EQ(menu.takeResults().size(), k.changed ? 1u : 0u) << k.scancode;
    }
    // A key used by another action: the two swap.
    PauseMenu menu([] { return slotsOf("---------"); });
    menu.openMain({}, 0, true, {});
    startKeyCapture(menu, app::kJump);
    menu.keyCaptured(defaults[app::kMoveLeft]);
    EXPECT_EQ(menu.settings().keys[app::kJump], defaults[app::kMoveLeft]);
    EXPECT_EQ(menu.settings().keys[app::kMoveLeft], defaults[app::kJump]);
}

TEST(PauseMenu, ButtonCaptureCancelAndSwap) {
    const app::ButtonBindings defaults = app::defaultButtonBindings();
    PauseMenu menu([] { return slotsOf("---------"); });
    menu.openMain({}, 0, true, {});
    for (MenuCommand c : {D, D, D, K, U, U, K, K}) menu.navigate(c);  // controller page, JUMP row
    ASSERT_EQ(menu.capture(), app::kCaptureButton);
    // The cancel button ends the capture and leaves every binding at its default.
    menu.buttonCaptured(app::kCancelButton);
    EXPECT_EQ(menu.capture(), app::kCaptureNone);
    EXPECT_EQ(menu.settings().buttons, defaults);
    // OK starts a new capture on the same row. Giving the button already held by kActionButton
    // swaps the two. Only this swap reports a result; the earlier cancel reported none.
    menu.navigate(K);
    menu.buttonCaptured(defaults[app::kActionButton]);
    EXPECT_EQ(menu.settings().buttons[app::kJump], defaults[app::kActionButton]);
    EXPECT_EQ(menu.settings().buttons[app::kActionButton], defaults[app::kJump]);
    EXPECT_EQ(menu.takeResults(), (std::vector<MenuResult>{{app::kResultSettings, 0}}));
}

TEST(PauseMenu, QuickLoadConfirm) {
    PauseMenu menu([] { return slotsOf("3--------"); });
    // Opens straight onto a lone confirm page, without the main page beneath it.
    menu.openQuickLoadConfirm({}, 0);
    EXPECT_EQ(menu.pages(), (std::vector<MenuPage>{{app::kConfirmPage, 0}}));
    menu.navigate(R);
    // Right then OK closes the menu and asks for a load of slot 0.
    menu.navigate(K);
    EXPECT_FALSE(menu.isOpen());
    EXPECT_EQ(menu.takeResults(), (std::vector<MenuResult>{{app::kResultLoad, 0}}));
}

// Whatever rows a page's table holds, the menu counts, reaches and draws the same ones: every
// counted row is drawn with a label, and up and down reach exactly the rows drawn enabled.
TEST(PauseMenu, RowsCountedReachedAndDrawnAgree) {
    // Builds the path to a settings row: down that many times from row 0, then OK to open the
    // row's page.
    const auto settingsRow = [](int row) {
        std::vector<MenuCommand> path = {D, D, D, K};
        path.insert(path.end(), row, D);
        path.push_back(K);
        return path;
    };
    struct Page {
        app::PageKind kind;
        std::vector<MenuCommand> path;
    };
    const Page pages[] = {
        {app::kMainPage, {}},
        {app::kSettingsPage, {D, D, D, K}},
        {app::kCheatsPage, {D, D, D, D, K}},
        {app::kKeyboardPage, settingsRow(app::kKeyboardRow)},
        {app::kControllerPage, settingsRow(app::kControllerMappingRow)},
    };
    // Each page is tried in both directions. view() must give pageRowCount rows, and every row
    // must have a label. Pressing the direction once per row makes a full lap, so the rows visited
    // must be exactly the rows drawn enabled.
    for (const Page& page : pages) {
        for (MenuCommand direction : {U, D}) {
            PauseMenu menu([] { return slotsOf("---------"); });
            menu.openMain({}, 0, true, {});
            for (MenuCommand c : page.path) menu.navigate(c);
            ASSERT_EQ(menu.pages().back().kind, page.kind);
            const ui::MenuPageView view = menu.view();
            ASSERT_EQ(static_cast<int>(view.rows.size()), app::pageRowCount(page.kind));
            std::set<int> drawnEnabled;
            for (std::size_t row = 0; row < view.rows.size(); ++row) {
                EXPECT_FALSE(view.rows[row].label.empty()) << page.kind << " row " << row;
                if (view.rows[row].enabled) drawnEnabled.insert(static_cast<int>(row));
            }
            // The starting row counts as reached, so a page that opened on a row drawn disabled
            // would fail this check.
            std::set<int> reached = {menu.pages().back().row};
            for (std::size_t i = 0; i < view.rows.size(); ++i) {
                menu.navigate(direction);
                reached.insert(menu.pages().back().row);
            }
            EXPECT_EQ(reached, drawnEnabled) << "page " << page.kind;
        }
    }
}

TEST(PauseMenu, SlotDates) {
    // A time of zero or below gives an empty date.
    EXPECT_EQ(app::slotDate(0), "");
    EXPECT_EQ(app::slotDate(-5), "");
    // TZ is set to UTC and tzset is called so that 1700000000 formats the same on any machine.
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(app::slotDate(1700000000), "14 NOV 2023 22:13");
}

}  // namespace

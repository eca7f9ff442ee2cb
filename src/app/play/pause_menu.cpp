/*
 * Keeps the pause menu as a stack of pages, each a page kind and a selected row; the top page is
 * the one shown and the one commands act on. navigate turns up, down, left, right, OK and back
 * into moves of the selection, calls into the row tables, or the handling of slot, confirm and
 * message pages. Anything the outside must act on is queued in results_ until takeResults. Save
 * and load pages read the slot list through the lister whenever they are pushed or uncovered. view
 * turns the top page into a drawing description without changing any state.
 */
#include "app/play/pause_menu.h"

#include <iterator>
#include <utility>

#include "app/play/pause_menu_rows.h"
#include "app/play/save_slots.h"

namespace app {

namespace {

// Slot numbers are file slots: slots_[0] is the quick save, and row r of the save page is slot r +
// 1.
constexpr int kSlotCount = 9;  // the quick save and slots 1 to 8; the save page shows 1 to 8

using Row = MenuRow;

// The page's row on top of the stack, when the page is a table of rows.
const Row* selectedRow(const std::vector<MenuPage>& pages) {
    // Pages without a row table (save, load, confirm, message) get an empty span and so give null
    // here. Their rows are handled by ok's switch instead.
    if (pages.empty()) return nullptr;
    const std::span<const Row> rows = pageRows(pages.back().kind);
    const int row = pages.back().row;
    return row >= 0 && row < static_cast<int>(rows.size()) ? &rows[row] : nullptr;
}

// Indexed by PageKind, so the entries must follow the enum's order; the assert checks only the
// count.
constexpr ui::MenuPageKind kPageViews[] = {
    ui::MenuPageKind::kMain,       ui::MenuPageKind::kSave,    ui::MenuPageKind::kLoad,
    ui::MenuPageKind::kSettings,   ui::MenuPageKind::kCheats,  ui::MenuPageKind::kKeyboard,
    ui::MenuPageKind::kController, ui::MenuPageKind::kConfirm, ui::MenuPageKind::kMessage,
};
static_assert(std::size(kPageViews) == kMessagePage + 1);

}  // namespace

// Save-page rows are slots 1 to 8, making 8 rows; the load page adds the quick save for 9. A
// confirm has its two answers, and a message has one row.
int pageRowCount(PageKind kind) {
    switch (kind) {
        case kSavePage:
            return kSlotCount - 1;
        case kLoadPage:
            return kSlotCount;
        case kConfirmPage:
            return 2;
        case kMessagePage:
            return 1;
        default:
            return static_cast<int>(pageRows(kind).size());
    }
}

PauseMenu::PauseMenu(SlotLister lister) : lister_(std::move(lister)) {}

void PauseMenu::openMain(const Settings& settings, std::uint8_t cheats, bool canSave,
                         gfx::RgbaPicture thumbnail) {
    // Opening replaces any stack that was left. The menu starts on the main page's first row, with
    // copies of the caller's settings and cheats.
    pages_ = {{kMainPage, 0}};
    settings_ = settings;
    cheats_ = cheats;
    canSave_ = canSave;
    thumbnail_ = std::move(thumbnail);
    capture_ = kCaptureNone;
}

// Opened straight on a confirm with nothing under it, so any answer pops the last page and closes
// the menu. No thumbnail is kept and canSave_ is false.
void PauseMenu::openQuickLoadConfirm(const Settings& settings, std::uint8_t cheats) {
    pages_.clear();
    settings_ = settings;
    cheats_ = cheats;
    canSave_ = false;
    thumbnail_ = {};
    capture_ = kCaptureNone;
    pushConfirm(kConfirmQuickLoad);
}

void PauseMenu::close() {
    pages_.clear();
    capture_ = kCaptureNone;
}

// Pushed over whatever page is on top, so dismissing the message returns to that page.
void PauseMenu::showMessage(std::string title, std::string text) {
    messageTitle_ = std::move(title);
    messageText_ = std::move(text);
    push(kMessagePage, 0);
}

std::vector<MenuResult> PauseMenu::takeResults() {
    std::vector<MenuResult> out;
    out.swap(results_);
    return out;
}

bool PauseMenu::rowEnabled(PageKind kind, int row) const {
    // A load row is enabled only for a readable save. Rows past a table's end, which covers every
    // save-page row, count as enabled.
    if (kind == kLoadPage) return row < static_cast<int>(slots_.size()) && slots_[row].valid;
    const std::span<const Row> rows = pageRows(kind);
    return row >= static_cast<int>(rows.size()) || rows[row].selectable;
}

void PauseMenu::push(PageKind kind, int row) {
    pages_.push_back({kind, row});
    // Every push of a slot page lists the files anew.
    if (kind == kSavePage || kind == kLoadPage) refreshSlots();
}

void PauseMenu::pop() {
    if (!pages_.empty()) pages_.pop_back();
    // Uncovering a slot page also relists, e.g. after a save's message is dismissed, so the new
    // save shows.
    if (!pages_.empty() && (pages_.back().kind == kSavePage || pages_.back().kind == kLoadPage)) {
        refreshSlots();
    }
}

void PauseMenu::refreshSlots() {
    // A missing lister gives no slots. The resize pads with default SlotInfo entries or drops
    // extra ones, so indexes 0 to 8 are always in range.
    slots_ = lister_ ? lister_() : std::vector<ui::SlotInfo>{};
    slots_.resize(kSlotCount);
}

int PauseMenu::latestValidSlot() const {
    int best = -1;
    // The newest readable slot by time; on equal times the lower slot wins, since only a strictly
    // later time replaces the best. -1 when no slot is readable.
    for (int slot = 0; slot < static_cast<int>(slots_.size()); ++slot) {
        if (slots_[slot].valid && (best < 0 || slots_[slot].time > slots_[best].time)) best = slot;
    }
    return best;
}

void PauseMenu::pushConfirm(ConfirmKind kind) {
    confirm_ = kind;
    push(kConfirmPage, 0);
}

void PauseMenu::settingsChanged() {
    results_.push_back({kResultSettings, 0});
}

void PauseMenu::navigate(MenuCommand command) {
    // While a key or button is being captured, commands are ignored, so the next press reaches
    // keyCaptured or buttonCaptured.
    if (pages_.empty() || capture_ != kCaptureNone) return;
    MenuPage& top = pages_.back();
    const int rows = pageRowCount(top.kind);
    switch (command) {
        case kMenuUp:
        case kMenuDown: {
            // On a confirm, up and down do nothing; left and right switch between its two answers.
            if (top.kind == kConfirmPage) return;
            const int delta = command == kMenuUp ? -1 : 1;
            // Tries at most rows - 1 other rows in the command's direction, wrapping, and stops at
            // the first enabled one; if none is enabled, the selection stays. The double modulo
            // keeps the index non-negative, e.g. up from row 0 of 9 gives ((0 - 1) % 9 + 9) % 9 =
            // 8.
            for (int step = 1; step < rows; ++step) {
                const int row = ((top.row + delta * step) % rows + rows) % rows;
                if (rowEnabled(top.kind, row)) {
                    top.row = row;
                    return;
                }
            }
            return;
        }
        case kMenuLeft:
        case kMenuRight:
            if (top.kind == kConfirmPage) {
                // Row 0 is the no answer and row 1 the yes, so 1 - row switches between them.
                top.row = 1 - top.row;
            } else {
                change(command == kMenuLeft ? -1 : 1);
            }
            return;
        case kMenuOk:
            ok();
            return;
        case kMenuBack:
            // Back leaves the main page by closing the menu and any other page by returning to the
            // one below; the menu button closes from any page.
            if (top.kind == kMainPage) {
                close();
            } else {
                pop();
            }
            return;
        case kMenuButton:
            close();
            return;
        default:
            return;
    }
}

void PauseMenu::change(int delta) {
    const Row* row = selectedRow(pages_);
    // Rows without a change action, such as commands and fixed rows, ignore left and right.
    if (row && row->change) row->change(*this, delta);
}

void PauseMenu::ok() {
    // A copy, because pop below removes the page a reference would point into.
    const MenuPage top = pages_.back();
    if (const Row* row = selectedRow(pages_)) {
        // A row's own action wins. A toggle or choice without one flips on OK, as a right press
        // would.
        if (row->ok) {
            row->ok(*this, *row);
        } else if (row->kind == ui::MenuRowKind::kToggle || row->kind == ui::MenuRowKind::kChoice) {
            change(1);
        }
        return;
    }
    switch (top.kind) {
        case kSavePage: {
            // Row 0 saves to slot 1. A slot that already has a file, readable or not, asks before
            // it is overwritten.
            const int slot = top.row + 1;
            if (slots_[slot].exists) {
                overwriteSlot_ = slot;
                pushConfirm(kConfirmOverwrite);
            } else {
                results_.push_back({kResultSave, slot});
            }
            return;
        }
        case kLoadPage:
            // Here the row is the slot itself, 0 being the quick save; unreadable slots do
            // nothing.
            if (slots_[top.row].valid) results_.push_back({kResultLoad, top.row});
            return;
        case kConfirmPage:
            pop();
            // The confirm is popped before its result is queued. Any yes that is neither an
            // overwrite nor a return to the title is the quick-load confirm, so it loads slot 0.
            if (top.row == 1) {
                if (confirm_ == kConfirmOverwrite) {
                    results_.push_back({kResultSave, overwriteSlot_});
                } else if (confirm_ == kConfirmTitle) {
                    results_.push_back({kResultTitle, 0});
                } else {
                    results_.push_back({kResultLoad, 0});
                }
            }
            return;
        case kMessagePage:
            pop();
            return;
        default:
            return;
    }
}

void PauseMenu::keyCaptured(int scancode) {
    // The capture ends on any key. Escape cancels without a change, and a settings result is
    // queued only when setKeyBinding reports that it stored the key.
    if (capture_ != kCaptureKey || pages_.empty()) return;
    capture_ = kCaptureNone;
    if (scancode == SDL_SCANCODE_ESCAPE) return;
    const Row* row = selectedRow(pages_);
    if (row && row->action >= 0 && setKeyBinding(settings_.keys, row->action, scancode)) {
        settingsChanged();
    }
}

void PauseMenu::buttonCaptured(int button) {
    if (capture_ != kCaptureButton || pages_.empty()) return;
    capture_ = kCaptureNone;
    // The menu button cancels a button capture the way Escape cancels a key capture.
    if (button == kCancelButton) return;
    const Row* row = selectedRow(pages_);
    if (row && row->action >= 0 && setButtonBinding(settings_.buttons, row->action, button)) {
        settingsChanged();
    }
}

// What is drawn.

std::vector<ui::MenuSlotView> PauseMenu::slotViews(bool load) const {
    std::vector<ui::MenuSlotView> views;
    // Only the load page marks the latest save. The save page starts at slot 1, leaving the quick
    // save out.
    const int latest = load ? latestValidSlot() : -1;
    for (int slot = load ? 0 : 1; slot < kSlotCount; ++slot) {
        const ui::SlotInfo info =
            slot < static_cast<int>(slots_.size()) ? slots_[slot] : ui::SlotInfo{};
        views.push_back(
            {.label = slot == 0 ? "QUICK SAVE" : std::to_string(slot),
             .status = !info.exists ? "EMPTY" : (info.valid ? slotDate(info.time) : "UNREADABLE"),
             .enabled = info.exists && (info.valid || !load),
             .latest = slot == latest,
             .thumbnail = info.thumbnail});
    }
    return views;
}

ui::MenuPageView PauseMenu::view() const {
    ui::MenuPageView view;
    if (pages_.empty()) return view;
    const MenuPage& top = pages_.back();
    // kPageViews maps the stack's page kind to the drawn kind by index.
    view.kind = kPageViews[top.kind];
    view.selected = top.row;
    if (capture_ == kCaptureKey) view.capture = ui::MenuCapture::kKey;
    if (capture_ == kCaptureButton) view.capture = ui::MenuCapture::kButton;
    // A row without a label takes its action's name. available only greys the row here; rowEnabled
    // ignores it, so such a row can still be selected and run.
    for (const Row& row : pageRows(top.kind)) {
        view.rows.push_back(
            {.label = row.label ? row.label : actionName(row.action),
             .kind = row.kind,
             .value = row.value ? row.value(*this, row) : "",
             .level = row.level ? row.level(*this) : 0,
             .music = row.music,
             .enabled = row.selectable && (!row.available || row.available(*this))});
    }
    switch (top.kind) {
        case kSavePage:
        case kLoadPage:
            view.slots = slotViews(top.kind == kLoadPage);
            break;
        case kConfirmPage: {
            // The defaults describe the return-to-title confirm. The quick-load confirm replaces
            // only the title and the yes label, keeping the warning and CANCEL.
            view.title = "RETURN TO TITLE?";
            view.text = "UNSAVED PROGRESS WILL BE LOST.";
            const char* no = "CANCEL";
            const char* yes = "QUIT";
            if (confirm_ == kConfirmOverwrite) {
                view.title = "OVERWRITE SLOT " + std::to_string(overwriteSlot_) + "?";
                view.text = "THE SAVE THERE WILL BE REPLACED.";
                no = "NO";
                yes = "SAVE";
            } else if (confirm_ == kConfirmQuickLoad) {
                view.title = "LOAD THE QUICK SAVE?";
                yes = "LOAD";
            }
            // Confirm pages have no row table, so the two answer rows are made here: no first and
            // yes second, matching ok's reading of row 1 as yes.
            view.rows.resize(2);
            view.rows[0].label = no;
            view.rows[1].label = yes;
            break;
        }
        case kMessagePage:
            view.title = messageTitle_;
            view.text = messageText_;
            break;
        default:
            break;
    }
    return view;
}

}  // namespace app

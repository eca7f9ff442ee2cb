#include "app/play/pause_menu.h"

#include <algorithm>

#include "app/play/save_slots.h"
#include "sim/simulation.h"
#include "ui/menu_draw.h"

namespace app {

namespace {

// The mapping pages end with the rewind's fixed key and button, after the rows the Part numbers.
constexpr int kRowCounts[] = {6, 8, 9, 8, 2, 11, 9, 2, 1};
constexpr int kKeyboardRewindRow = 10;
constexpr int kControllerRewindRow = 8;

// The actions of controller-mapping rows 1 to 5.
constexpr int kControllerActions[] = {kJump, kActionButton, kQuickSaveAction, kQuickLoadAction,
                                      kScreenshotAction};

constexpr std::uint8_t kCheatBits[] = {sim::kInputInfiniteLives, sim::kInputInfiniteEnergy};

const char* const kMainRows[] = {"RESUME", "SAVE", "LOAD", "SETTINGS", "CHEATS", "QUIT"};
// The first seven rows keep the numbers a script of the settings page counts on; REWIND, which
// came later, follows them.
const char* const kSettingsRows[] = {"FULLSCREEN",         "SOUND FX VOLUME", "MUSIC VOLUME",
                                     "CRT EFFECT",         "AUDIO MODE",      "KEYBOARD MAPPING",
                                     "CONTROLLER MAPPING", "REWIND"};
constexpr int kKeyboardRow = 5;
constexpr int kRewindRow = 7;

const char* yesNo(bool value) {
    return value ? "YES" : "NO";
}

}  // namespace

int pageRowCount(PageKind kind) {
    return kRowCounts[kind];
}

PauseMenu::PauseMenu(SlotLister lister) : lister_(std::move(lister)) {}

void PauseMenu::openMain(const Settings& settings, std::uint8_t cheats, bool canSave,
                         gfx::RgbaPicture thumbnail) {
    pages_ = {{kMainPage, 0}};
    settings_ = settings;
    cheats_ = cheats;
    canSave_ = canSave;
    thumbnail_ = std::move(thumbnail);
    capture_ = kCaptureNone;
}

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
    switch (kind) {
        case kLoadPage:
            return row < static_cast<int>(slots_.size()) && slots_[row].valid;
        case kKeyboardPage:
            return row != 8 && row != kKeyboardRewindRow;
        case kControllerPage:
            return row != 0 && row != 6 && row != kControllerRewindRow;
        default:
            return true;
    }
}

void PauseMenu::push(PageKind kind, int row) {
    pages_.push_back({kind, row});
    if (kind == kSavePage || kind == kLoadPage) refreshSlots();
}

void PauseMenu::pop() {
    if (!pages_.empty()) pages_.pop_back();
    if (!pages_.empty() && (pages_.back().kind == kSavePage || pages_.back().kind == kLoadPage)) {
        refreshSlots();
    }
}

void PauseMenu::refreshSlots() {
    slots_ = lister_ ? lister_() : std::vector<ui::SlotInfo>{};
    slots_.resize(9);
}

int PauseMenu::latestValidSlot() const {
    int best = -1;
    for (int slot = 0; slot < static_cast<int>(slots_.size()); ++slot) {
        if (slots_[slot].valid && (best < 0 || slots_[slot].time > slots_[best].time)) best = slot;
    }
    return best;
}

void PauseMenu::pushConfirm(ConfirmKind kind) {
    confirm_ = kind;
    push(kConfirmPage, 0);
}

void PauseMenu::navigate(MenuCommand command) {
    if (pages_.empty() || capture_ != kCaptureNone) return;
    MenuPage& top = pages_.back();
    const int rows = pageRowCount(top.kind);
    switch (command) {
        case kMenuUp:
        case kMenuDown: {
            if (top.kind == kConfirmPage) return;
            const int delta = command == kMenuUp ? -1 : 1;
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
                top.row = 1 - top.row;
            } else {
                change(command == kMenuLeft ? -1 : 1);
            }
            return;
        case kMenuOk:
            ok();
            return;
        case kMenuBack:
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
    const MenuPage& top = pages_.back();
    if (top.kind == kSettingsPage) {
        switch (top.row) {
            case 0:
                settings_.fullscreen = !settings_.fullscreen;
                break;
            case 1:
                settings_.soundVolume = std::clamp(settings_.soundVolume + delta, 0, kMaxVolume);
                break;
            case 2:
                settings_.musicVolume = std::clamp(settings_.musicVolume + delta, 0, kMaxVolume);
                break;
            case 3:
                settings_.crt = !settings_.crt;
                break;
            case 4:
                settings_.audioMode =
                    settings_.audioMode == kAudioSpeaker ? kAudioAdlib : kAudioSpeaker;
                break;
            case kRewindRow:
                settings_.rewind = !settings_.rewind;
                break;
            default:
                return;
        }
        results_.push_back({kResultSettings, 0});
    } else if (top.kind == kCheatsPage) {
        cheats_ ^= kCheatBits[top.row];
        results_.push_back({kResultCheats, 0});
    }
}

void PauseMenu::ok() {
    const MenuPage top = pages_.back();
    switch (top.kind) {
        case kMainPage:
            switch (top.row) {
                case 0:
                    close();
                    break;
                case 1:
                    if (canSave_) {
                        push(kSavePage, 0);
                    } else {
                        showMessage("CANNOT SAVE NOW", "CLOSE THE MESSAGE FIRST");
                    }
                    break;
                case 2: {
                    // Pushing the page reads the slots, once; the page then opens on the latest.
                    push(kLoadPage, 0);
                    const int latest = latestValidSlot();
                    pages_.back().row = latest < 0 ? 0 : latest;
                    break;
                }
                case 3:
                    push(kSettingsPage, 0);
                    break;
                case 4:
                    push(kCheatsPage, 0);
                    break;
                case 5:
                    pushConfirm(kConfirmTitle);
                    break;
            }
            return;
        case kSavePage: {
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
            if (slots_[top.row].valid) results_.push_back({kResultLoad, top.row});
            return;
        case kSettingsPage:
            if (top.row == kKeyboardRow) {
                push(kKeyboardPage, 0);
            } else if (top.row == kControllerMappingRow) {
                push(kControllerPage, 1);
            } else if (top.row != 1 && top.row != 2) {
                change(1);
            }
            return;
        case kCheatsPage:
            change(1);
            return;
        case kKeyboardPage:
            if (top.row <= 7) {
                capture_ = kCaptureKey;
            } else if (top.row == 9) {
                settings_.keys = defaultKeyBindings();
                results_.push_back({kResultSettings, 0});
            }
            return;
        case kControllerPage:
            if (top.row >= 1 && top.row <= 5) {
                capture_ = kCaptureButton;
            } else if (top.row == 7) {
                settings_.buttons = defaultButtonBindings();
                results_.push_back({kResultSettings, 0});
            }
            return;
        case kConfirmPage:
            pop();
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
    }
}

void PauseMenu::keyCaptured(int scancode) {
    if (capture_ != kCaptureKey || pages_.empty()) return;
    capture_ = kCaptureNone;
    if (scancode == SDL_SCANCODE_ESCAPE) return;
    if (setKeyBinding(settings_.keys, pages_.back().row, scancode)) {
        results_.push_back({kResultSettings, 0});
    }
}

void PauseMenu::buttonCaptured(int button) {
    if (capture_ != kCaptureButton || pages_.empty()) return;
    capture_ = kCaptureNone;
    if (button == kCancelButton) return;
    const int row = pages_.back().row;
    if (row < 1 || row > 5) return;
    if (setButtonBinding(settings_.buttons, kControllerActions[row - 1], button)) {
        results_.push_back({kResultSettings, 0});
    }
}

// Drawing.

void PauseMenu::draw(gfx::RgbaPicture& canvas, const ui::MenuArt& art) const {
    if (pages_.empty()) return;
    ui::dimRect(canvas, ui::kPlayArea);
    const MenuPage& top = pages_.back();
    switch (top.kind) {
        case kMainPage:
            drawMain(canvas, art, top.row);
            break;
        case kSavePage:
        case kLoadPage:
            drawSlots(canvas, art, top.kind == kLoadPage, top.row);
            break;
        case kSettingsPage:
            drawSettings(canvas, art, top.row);
            break;
        case kCheatsPage:
            drawCheats(canvas, art, top.row);
            break;
        case kKeyboardPage:
        case kControllerPage:
            drawMapping(canvas, art, top.kind == kKeyboardPage, top.row);
            break;
        case kConfirmPage:
            drawConfirm(canvas, art, top.row);
            break;
        case kMessagePage:
            drawMessage(canvas, art);
            break;
    }
}

void PauseMenu::drawMain(gfx::RgbaPicture& canvas, const ui::MenuArt& art, int row) const {
    const ui::Rect content = ui::drawPageFrame(canvas, art, 200, 66, "PAUSED",
                                               "UP/DOWN: SELECT   ENTER/A: OK   ESC/B: RESUME");
    for (int r = 0; r < 6; ++r) {
        ui::drawRow(canvas, art, {content.x + 40, content.y + 11 * r, content.w - 80, 11}, r == row,
                    r != 1 || canSave_, kMainRows[r], true);
    }
}

void PauseMenu::drawSlots(gfx::RgbaPicture& canvas, const ui::MenuArt& art, bool load,
                          int row) const {
    const int count = load ? 9 : 8;
    const ui::Rect content =
        ui::drawPageFrame(canvas, art, 320, count * 15 - 1, load ? "LOAD GAME" : "SAVE GAME",
                          load ? "UP/DOWN: SLOT   ENTER/A: LOAD   ESC/B: BACK"
                               : "UP/DOWN: SLOT   ENTER/A: SAVE   ESC/B: BACK");
    const int latest = load ? latestValidSlot() : -1;
    const int tw = art.thumbWidth();
    for (int r = 0; r < count; ++r) {
        const int slot = load ? r : r + 1;
        const ui::SlotInfo info =
            slot < static_cast<int>(slots_.size()) ? slots_[slot] : ui::SlotInfo{};
        const int y = content.y + 15 * r;
        const bool selected = r == row;
        if (selected) {
            ui::drawNineSlice(canvas, art.highlight, art.highlightCorner,
                              {content.x, y, content.w, 14});
        } else {
            ui::drawNineSlice(canvas, art.slot, art.slotCorner, {content.x, y, content.w, 14});
        }
        const gfx::RgbaPicture& thumb = info.thumbnail ? *info.thumbnail : art.emptyThumb;
        ui::blitPicture(canvas, thumb, {0, 0, thumb.width, thumb.height}, content.x + 1, y + 1);
        std::uint32_t colour = art.colour("grey");
        if (selected) {
            colour = art.colour("navy");
        } else if (info.exists && (info.valid || !load)) {
            colour = art.colour("white");
        }
        const std::string label = slot == 0 ? "QUICK SAVE" : std::to_string(slot);
        ui::drawMenuText(canvas, art, ui::MenuFont::kBig, content.x + tw + 7, y + 4, label, colour);
        const std::string status =
            !info.exists ? "EMPTY" : (info.valid ? slotDate(info.time) : "UNREADABLE");
        ui::drawMenuText(canvas, art, ui::MenuFont::kBig, content.x + tw + 103, y + 4, status,
                         colour);
        if (slot == latest) {
            ui::blitPicture(canvas, art.latest, {0, 0, art.latest.width, art.latest.height},
                            content.x + content.w - art.latest.width - 3, y + 3);
        }
    }
}

void PauseMenu::drawSettings(gfx::RgbaPicture& canvas, const ui::MenuArt& art, int row) const {
    const int rows = pageRowCount(kSettingsPage);
    const ui::Rect content = ui::drawPageFrame(canvas, art, 300, 11 * rows, "SETTINGS",
                                               "LEFT/RIGHT: CHANGE   ENTER/A: OPEN   ESC/B: BACK");
    const int valueX = content.x + 156;
    const int right = content.x + content.w - 4;
    const int sliderRow = art.slider.height / 3;
    for (int r = 0; r < rows; ++r) {
        const int y = content.y + 11 * r;
        ui::drawRow(canvas, art, {content.x, y, content.w, 11}, r == row, true, kSettingsRows[r],
                    false);
        const std::uint32_t colour = art.colour(r == row ? "navy" : "white");
        if (r == 1 || r == 2) {
            const int value = r == 1 ? settings_.soundVolume : settings_.musicVolume;
            ui::drawSlider(canvas, art, valueX, y - sliderRow + 10, value, r == 2);
            const std::string percent = std::to_string(value * 10) + "%";
            ui::drawMenuText(canvas, art, ui::MenuFont::kBig,
                             right - ui::menuTextWidth(ui::MenuFont::kBig, percent), y + 2, percent,
                             colour);
            continue;
        }
        std::string value;
        if (r == 0) value = ui::wrapValue(yesNo(settings_.fullscreen));
        if (r == 3) value = ui::wrapValue(yesNo(settings_.crt));
        if (r == kRewindRow) value = ui::wrapValue(yesNo(settings_.rewind));
        if (r == 4) {
            value =
                ui::wrapValue(settings_.audioMode == kAudioSpeaker ? "PC SPEAKER" : "ADLIB (FM)");
        }
        if (r == kKeyboardRow || r == kControllerMappingRow) {
            value = std::string(1, static_cast<char>(129));
        }
        const int width = ui::menuTextWidth(ui::MenuFont::kBig, value);
        ui::drawMenuText(canvas, art, ui::MenuFont::kBig, valueX + (right - valueX - width) / 2,
                         y + 2, value, colour);
    }
}

void PauseMenu::drawCheats(gfx::RgbaPicture& canvas, const ui::MenuArt& art, int row) const {
    const ui::Rect content =
        ui::drawPageFrame(canvas, art, 260, 22, "CHEATS", "LEFT/RIGHT: CHANGE   ESC/B: BACK");
    const char* const names[] = {"INFINITE LIVES", "INFINITE ENERGY"};
    for (int r = 0; r < 2; ++r) {
        const int y = content.y + 11 * r;
        ui::drawRow(canvas, art, {content.x, y, content.w, 11}, r == row, true, names[r], false);
        const std::string value = ui::wrapValue(yesNo((cheats_ & kCheatBits[r]) != 0));
        ui::drawMenuText(canvas, art, ui::MenuFont::kBig,
                         content.x + content.w - 4 - ui::menuTextWidth(ui::MenuFont::kBig, value),
                         y + 2, value, art.colour(r == row ? "navy" : "white"));
    }
}

void PauseMenu::drawMapping(gfx::RgbaPicture& canvas, const ui::MenuArt& art, bool keyboard,
                            int row) const {
    const int rows = pageRowCount(keyboard ? kKeyboardPage : kControllerPage);
    std::string hint = "ENTER/A: CHANGE   ESC/B: BACK";
    if (capture_ == kCaptureKey) hint = "PRESS THE NEW KEY   ESC: CANCEL";
    if (capture_ == kCaptureButton) hint = "PRESS THE NEW BUTTON   MENU: CANCEL";
    const ui::Rect content =
        ui::drawPageFrame(canvas, art, 300, rows * 11 + 12,
                          keyboard ? "KEYBOARD MAPPING" : "CONTROLLER MAPPING", hint);
    const std::uint32_t cyan = art.colour("cyan");
    ui::drawMenuText(canvas, art, ui::MenuFont::kSmall, content.x + 4, content.y, "ACTION", cyan);
    ui::drawMenuText(canvas, art, ui::MenuFont::kSmall, content.x + 124, content.y,
                     keyboard ? "KEY" : "BUTTON", cyan);
    ui::fillRect(canvas, {content.x, content.y + 8, content.w, 1}, art.colour("row_edge"));
    for (int r = 0; r < rows; ++r) {
        std::string name;
        std::string binding;
        if (keyboard) {
            if (r < kActionCount) {
                name = actionName(r);
                binding = keyName(settings_.keys[r]);
            } else if (r == 8) {
                name = "PAUSE MENU";
                binding = "ESC (FIXED)";
            } else if (r == kKeyboardRewindRow) {
                name = "REWIND";
                binding = keyName(kRewindKey) + " (FIXED)";
            } else {
                name = "RESTORE DEFAULTS";
            }
        } else if (r == 0) {
            name = "MOVE";
            binding = "D-PAD / LEFT STICK";
        } else if (r <= 5) {
            name = actionName(kControllerActions[r - 1]);
            binding = buttonName(settings_.buttons[kControllerActions[r - 1]]);
        } else if (r == 6) {
            name = "PAUSE MENU";
            binding = "MENU (FIXED)";
        } else if (r == kControllerRewindRow) {
            name = "REWIND";
            binding = buttonName(kRewindButton) + " (FIXED)";
        } else {
            name = "RESTORE DEFAULTS";
        }
        const bool selected = r == row;
        if (selected && capture_ != kCaptureNone) {
            binding = capture_ == kCaptureKey ? "PRESS A KEY..." : "PRESS A BUTTON...";
        }
        const bool enabled = rowEnabled(keyboard ? kKeyboardPage : kControllerPage, r);
        const int y = content.y + 11 * r + 12;
        ui::drawRow(canvas, art, {content.x, y, content.w, 11}, selected, enabled, name, false);
        const std::uint32_t colour = art.colour(selected ? "navy" : (enabled ? "white" : "grey"));
        ui::drawMenuText(canvas, art, ui::MenuFont::kBig, content.x + 124, y + 2, binding, colour);
    }
}

void PauseMenu::drawConfirm(gfx::RgbaPicture& canvas, const ui::MenuArt& art, int row) const {
    std::string title = "RETURN TO TITLE?";
    std::string text = "UNSAVED PROGRESS WILL BE LOST.";
    std::string no = "CANCEL";
    std::string yes = "QUIT";
    if (confirm_ == kConfirmOverwrite) {
        title = "OVERWRITE SLOT " + std::to_string(overwriteSlot_) + "?";
        text = "THE SAVE THERE WILL BE REPLACED.";
        no = "NO";
        yes = "SAVE";
    } else if (confirm_ == kConfirmQuickLoad) {
        title = "LOAD THE QUICK SAVE?";
        yes = "LOAD";
    }
    const ui::Rect content = ui::drawPageFrame(canvas, art, 280, 26, title,
                                               "LEFT/RIGHT: CHOOSE   ENTER/A: OK   ESC/B: CANCEL");
    ui::drawMenuText(canvas, art, ui::MenuFont::kBig,
                     content.x + (content.w - ui::menuTextWidth(ui::MenuFont::kBig, text)) / 2,
                     content.y + 1, text, art.colour("white"));
    ui::drawRow(canvas, art, {content.x, content.y + 15, 72, 11}, row == 0, true, no, true);
    ui::drawRow(canvas, art, {content.x + 88, content.y + 15, 72, 11}, row == 1, true, yes, true);
}

void PauseMenu::drawMessage(gfx::RgbaPicture& canvas, const ui::MenuArt& art) const {
    const int width = std::max({200, ui::menuTextWidth(ui::MenuFont::kBig, messageTitle_) + 40,
                                ui::menuTextWidth(ui::MenuFont::kBig, messageText_) + 40});
    const bool hasText = !messageText_.empty();
    const ui::Rect content =
        ui::drawPageFrame(canvas, art, width, hasText ? 26 : 15, messageTitle_, "ENTER/A: OK");
    if (hasText) {
        ui::drawMenuText(
            canvas, art, ui::MenuFont::kBig,
            content.x + (content.w - ui::menuTextWidth(ui::MenuFont::kBig, messageText_)) / 2,
            content.y + 1, messageText_, art.colour("white"));
    }
    ui::drawRow(canvas, art,
                {content.x + (content.w - 72) / 2, content.y + (hasText ? 15 : 4), 72, 11}, true,
                true, "OK", true);
}

}  // namespace app

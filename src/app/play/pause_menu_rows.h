#pragma once

#include <span>
#include <string>

#include "app/play/pause_menu.h"
#include "ui/menu_pages.h"

namespace app {

// One row of a page: how it looks and what OK and left/right do on it. The pages that are lists
// of rows are tables of these; the row count, moving the selection, what is greyed and the drawing
// all read the table, so a new row is one more entry.
struct MenuRow {
    using Value = std::string (*)(const PauseMenu&, const MenuRow&);
    using Action = void (*)(PauseMenu&, const MenuRow&);

    const char* label = nullptr;  // none: the name of the row's action
    ui::MenuRowKind kind = ui::MenuRowKind::kCommand;
    // False for a row that only informs: drawn grey and passed over by up and down.
    bool selectable = true;
    int action = -1;     // a mapping row's bindable action
    bool music = false;  // a slider's fill
    Value value = nullptr;
    int (*level)(const PauseMenu&) = nullptr;  // a slider's
    // Drawn grey while this says no, though the row stays selectable.
    bool (*available)(const PauseMenu&) = nullptr;
    // OK on a toggle or a choice without its own action steps it as right does.
    Action ok = nullptr;
    void (*change)(PauseMenu&, int delta) = nullptr;
};

// The rows of a page; none for the slot pages and the dialogs, which are not lists of rows.
std::span<const MenuRow> pageRows(PageKind kind);

}  // namespace app

/*
 * Turns a MenuPageView into pixels. drawMenuPage dims the play area, then one drawer per page kind
 * calls drawPageFrame with a content height derived from the row or slot count and lays out its
 * rows inside the returned rectangle. Rows sit 11 pixels apart and slots 15. The row whose index
 * equals page.selected gets the highlight and navy text. Values sit in a column beside each label,
 * with their text from shownValue, except where a slider draws itself.
 */
#include "ui/menu_pages.h"

#include <algorithm>

#include "ui/menu_draw.h"

namespace ui {

namespace {

// drawMenuText subtracts 32 from this byte, so the big font draws it as glyph 97.
constexpr char kRightArrow = static_cast<char>(129);

// A row's value as its column shows it; sliders draw their own.
std::string shownValue(const MenuRowView& row) {
    switch (row.kind) {
        case MenuRowKind::kToggle:
        case MenuRowKind::kChoice:
            return wrapValue(row.value);
        case MenuRowKind::kSubPage:
            return std::string(1, kRightArrow);
        // The values of commands and sliders appear as they are.
        default:
            return row.value;
    }
}

std::uint32_t valueColour(const MenuArt& art, bool selected) {
    return art.colour(selected ? "navy" : "white");
}

int rowCount(const MenuPageView& page) {
    return static_cast<int>(page.rows.size());
}

void drawMain(gfx::RgbaPicture& canvas, const MenuArt& art, const MenuPageView& page) {
    // Width 200 leaves 184 content columns. Rows are inset 40 on each side, leaving 104, and their
    // labels are centred.
    const Rect content = drawPageFrame(canvas, art, 200, 11 * rowCount(page), "PAUSED",
                                       "UP/DOWN: SELECT   ENTER/A: OK   ESC/B: RESUME");
    for (int r = 0; r < rowCount(page); ++r) {
        const MenuRowView& row = page.rows[r];
        drawRow(canvas, art, {content.x + 40, content.y + 11 * r, content.w - 80, 11},
                r == page.selected, row.enabled, row.label, true);
    }
}

void drawSlots(gfx::RgbaPicture& canvas, const MenuArt& art, const MenuPageView& page) {
    const bool load = page.kind == MenuPageKind::kLoad;
    const int count = static_cast<int>(page.slots.size());
    // Slot boxes are 14 high with a 1-pixel gap between them, and the last gap is not counted, so
    // three slots need 44.
    const Rect content =
        drawPageFrame(canvas, art, 320, count * 15 - 1, load ? "LOAD GAME" : "SAVE GAME",
                      load ? "UP/DOWN: SLOT   ENTER/A: LOAD   ESC/B: BACK"
                           : "UP/DOWN: SLOT   ENTER/A: SAVE   ESC/B: BACK");
    const int tw = art.thumbWidth();
    for (int r = 0; r < count; ++r) {
        const MenuSlotView& slot = page.slots[r];
        const int y = content.y + 15 * r;
        const bool selected = r == page.selected;
        if (selected) {
            drawNineSlice(canvas, art.highlight, art.highlightCorner,
                          {content.x, y, content.w, 14});
        } else {
            drawNineSlice(canvas, art.slot, art.slotCorner, {content.x, y, content.w, 14});
        }
        // A slot with no thumbnail of its own shows the empty one. The label and status columns
        // start after the empty thumbnail's width, whichever thumbnail is drawn.
        const gfx::RgbaPicture& thumb = slot.thumbnail ? *slot.thumbnail : art.emptyThumb;
        blitPicture(canvas, thumb, {0, 0, thumb.width, thumb.height}, content.x + 1, y + 1);
        // Selection takes precedence over enabled: navy if selected, else white if enabled, else
        // grey.
        std::uint32_t colour = art.colour("grey");
        if (selected) {
            colour = art.colour("navy");
        } else if (slot.enabled) {
            colour = art.colour("white");
        }
        drawMenuText(canvas, art, MenuFont::kBig, content.x + tw + 7, y + 4, slot.label, colour);
        drawMenuText(canvas, art, MenuFont::kBig, content.x + tw + 103, y + 4, slot.status, colour);
        if (slot.latest) {
            // The latest marker sits 3 pixels in from the right edge and 3 down.
            blitPicture(canvas, art.latest, {0, 0, art.latest.width, art.latest.height},
                        content.x + content.w - art.latest.width - 3, y + 3);
        }
    }
}

void drawSettings(gfx::RgbaPicture& canvas, const MenuArt& art, const MenuPageView& page) {
    const Rect content = drawPageFrame(canvas, art, 300, 11 * rowCount(page), "SETTINGS",
                                       "LEFT/RIGHT: CHANGE   ENTER/A: OPEN   ESC/B: BACK");
    // The content is 284 wide. Values are centred in the column from 156 to 280, except for
    // sliders.
    const int valueX = content.x + 156;
    const int right = content.x + content.w - 4;
    const int sliderRow = art.slider.height / 3;
    for (int r = 0; r < rowCount(page); ++r) {
        const MenuRowView& row = page.rows[r];
        const int y = content.y + 11 * r;
        const bool selected = r == page.selected;
        drawRow(canvas, art, {content.x, y, content.w, 11}, selected, row.enabled, row.label,
                false);
        const std::uint32_t colour = valueColour(art, selected);
        if (row.kind == MenuRowKind::kSlider) {
            // Placing the slider at y - sliderRow + 10 puts its bottom at y + 10, inside the
            // 11-high row. The level times 10 is shown as a percentage right-aligned at the
            // column's end, e.g. level 7 shows 70%.
            drawSlider(canvas, art, valueX, y - sliderRow + 10, row.level, row.music);
            const std::string percent = std::to_string(row.level * 10) + "%";
            drawMenuText(canvas, art, MenuFont::kBig,
                         right - menuTextWidth(MenuFont::kBig, percent), y + 2, percent, colour);
            continue;
        }
        const std::string value = shownValue(row);
        const int width = menuTextWidth(MenuFont::kBig, value);
        drawMenuText(canvas, art, MenuFont::kBig, valueX + (right - valueX - width) / 2, y + 2,
                     value, colour);
    }
}

void drawCheats(gfx::RgbaPicture& canvas, const MenuArt& art, const MenuPageView& page) {
    const Rect content = drawPageFrame(canvas, art, 260, 11 * rowCount(page), "CHEATS",
                                       "LEFT/RIGHT: CHANGE   ESC/B: BACK");
    for (int r = 0; r < rowCount(page); ++r) {
        const MenuRowView& row = page.rows[r];
        const int y = content.y + 11 * r;
        const bool selected = r == page.selected;
        drawRow(canvas, art, {content.x, y, content.w, 11}, selected, row.enabled, row.label,
                false);
        // Values are right-aligned 4 pixels in from the content edge.
        const std::string value = shownValue(row);
        drawMenuText(canvas, art, MenuFont::kBig,
                     content.x + content.w - 4 - menuTextWidth(MenuFont::kBig, value), y + 2, value,
                     valueColour(art, selected));
    }
}

void drawMapping(gfx::RgbaPicture& canvas, const MenuArt& art, const MenuPageView& page) {
    const bool keyboard = page.kind == MenuPageKind::kKeyboard;
    std::string hint = "ENTER/A: CHANGE   ESC/B: BACK";
    // While a binding is being captured, both the hint and the selected row's value become a
    // prompt.
    if (page.capture == MenuCapture::kKey) hint = "PRESS THE NEW KEY   ESC: CANCEL";
    if (page.capture == MenuCapture::kButton) hint = "PRESS THE NEW BUTTON   MENU: CANCEL";
    // The 12 extra pixels hold the small-font column headings and the rule 8 below them, so rows
    // start 12 down.
    const Rect content = drawPageFrame(canvas, art, 300, rowCount(page) * 11 + 12,
                                       keyboard ? "KEYBOARD MAPPING" : "CONTROLLER MAPPING", hint);
    const std::uint32_t cyan = art.colour("cyan");
    drawMenuText(canvas, art, MenuFont::kSmall, content.x + 4, content.y, "ACTION", cyan);
    drawMenuText(canvas, art, MenuFont::kSmall, content.x + 124, content.y,
                 keyboard ? "KEY" : "BUTTON", cyan);
    fillRect(canvas, {content.x, content.y + 8, content.w, 1}, art.colour("row_edge"));
    for (int r = 0; r < rowCount(page); ++r) {
        const MenuRowView& row = page.rows[r];
        const bool selected = r == page.selected;
        std::string binding = shownValue(row);
        if (selected && page.capture != MenuCapture::kNone) {
            binding = page.capture == MenuCapture::kKey ? "PRESS A KEY..." : "PRESS A BUTTON...";
        }
        const int y = content.y + 11 * r + 12;
        drawRow(canvas, art, {content.x, y, content.w, 11}, selected, row.enabled, row.label,
                false);
        // This is the same colour choice as drawRow makes for its text, so the label and the
        // binding match.
        const std::uint32_t colour =
            art.colour(selected ? "navy" : (row.enabled ? "white" : "grey"));
        drawMenuText(canvas, art, MenuFont::kBig, content.x + 124, y + 2, binding, colour);
    }
}

void drawCentredText(gfx::RgbaPicture& canvas, const MenuArt& art, Rect content,
                     const std::string& text) {
    drawMenuText(canvas, art, MenuFont::kBig,
                 content.x + (content.w - menuTextWidth(MenuFont::kBig, text)) / 2, content.y + 1,
                 text, art.colour("white"));
}

void drawConfirm(gfx::RgbaPicture& canvas, const MenuArt& art, const MenuPageView& page) {
    // A height of 26 holds the text line and, 15 below it, the button row. The buttons are 72
    // wide, 88 apart and always enabled.
    const Rect content = drawPageFrame(canvas, art, 280, 26, page.title,
                                       "LEFT/RIGHT: CHOOSE   ENTER/A: OK   ESC/B: CANCEL");
    drawCentredText(canvas, art, content, page.text);
    for (int r = 0; r < rowCount(page); ++r) {
        drawRow(canvas, art, {content.x + 88 * r, content.y + 15, 72, 11}, r == page.selected, true,
                page.rows[r].label, true);
    }
}

void drawMessage(gfx::RgbaPicture& canvas, const MenuArt& art, const MenuPageView& page) {
    // The page is at least 200 wide, and is widened so the title and the text each keep 20 pixels
    // on each side.
    const int width = std::max({200, menuTextWidth(MenuFont::kBig, page.title) + 40,
                                menuTextWidth(MenuFont::kBig, page.text) + 40});
    const bool hasText = !page.text.empty();
    // Without text the frame is 15 high and the OK button, always drawn selected, moves up to 4.
    const Rect content =
        drawPageFrame(canvas, art, width, hasText ? 26 : 15, page.title, "ENTER/A: OK");
    if (hasText) drawCentredText(canvas, art, content, page.text);
    drawRow(canvas, art, {content.x + (content.w - 72) / 2, content.y + (hasText ? 15 : 4), 72, 11},
            true, true, "OK", true);
}

}  // namespace

void drawMenuPage(gfx::RgbaPicture& canvas, const MenuArt& art, const MenuPageView& page) {
    // The play area is dimmed first so the page is drawn over it. Each of the nine page kinds has
    // a case.
    dimRect(canvas, kPlayArea);
    switch (page.kind) {
        case MenuPageKind::kMain:
            drawMain(canvas, art, page);
            break;
        case MenuPageKind::kSave:
        case MenuPageKind::kLoad:
            drawSlots(canvas, art, page);
            break;
        case MenuPageKind::kSettings:
            drawSettings(canvas, art, page);
            break;
        case MenuPageKind::kCheats:
            drawCheats(canvas, art, page);
            break;
        case MenuPageKind::kKeyboard:
        case MenuPageKind::kController:
            drawMapping(canvas, art, page);
            break;
        case MenuPageKind::kConfirm:
            drawConfirm(canvas, art, page);
            break;
        case MenuPageKind::kMessage:
            drawMessage(canvas, art, page);
            break;
    }
}

}  // namespace ui

// The menu art on any menu.json, with any of its pictures replaced by a small one of any shape,
// then every page of the pause menu drawn with it: corners, bar counts and pictures that do not fit
// one another must neither overflow nor read outside a picture, and no page may take longer to draw
// than a shipped one.
// Input: the menu.json text; after a zero byte, optionally two bytes per picture (in the loader's
// order: font, small font, panel, stripe, highlight, slot, slider, latest, empty thumbnail) giving
// its width and height; a pair with a zero keeps the shipped picture.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/play/pause_menu.h"
#include "base/asset_store.h"
#include "fuzz_support.h"
#include "gfx/core/png.h"
#include "ui/menu_art.h"
#include "ui/menu_draw.h"
#include "ui/menu_pages.h"

namespace {

const char* const kPictures[] = {"font.png",   "small_font.png", "panel.png",
                                 "stripe.png", "highlight.png",  "slot.png",
                                 "slider.png", "latest.png",     "empty_thumb.png"};

// A picture of every kind of pixel the blit tells apart: transparent, half and fully opaque.
gfx::RgbaPicture patterned(int width, int height, int seed) {
    gfx::RgbaPicture picture{width, height, {}};
    picture.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        const std::uint32_t alpha =
            (i + static_cast<std::size_t>(seed)) % 3 == 0 ? 0u : ((i % 5) == 0 ? 0x80u : 0xFFu);
        picture.pixels[i] = alpha << 24 | static_cast<std::uint32_t>(i * 2654435761u) >> 8;
    }
    return picture;
}

using app::MenuCommand;
constexpr MenuCommand U = app::kMenuUp, D = app::kMenuDown, L = app::kMenuLeft, K = app::kMenuOk;

// From the main page to every other page.
const std::vector<MenuCommand> kRoutes[] = {
    {},                                    // main
    {D, K},                                // save
    {D, D, K},                             // load
    {D, D, D, K},                          // settings
    {D, D, D, D, K},                       // cheats
    {D, D, D, K, D, D, D, D, D, K},        // keyboard mapping
    {D, D, D, K, D, D, D, D, D, D, K},     // controller mapping
    {D, D, D, K, D, D, D, D, D, D, K, K},  // a button being captured
    {U, K},                                // return to title?
};

std::vector<ui::SlotInfo> slots(const ui::MenuArt& art) {
    std::vector<ui::SlotInfo> list(9);
    list[0] = {true, true, 1700000000, std::nullopt};
    list[3] = {true, false, 0, std::nullopt};
    list[5] = {true, true, 1800000000,
               patterned(std::max(art.thumbWidth(), 0), std::max(art.thumbHeight(), 0), 5)};
    return list;
}

void draw(const app::PauseMenu& menu, gfx::RgbaPicture& canvas, const ui::MenuArt& art) {
    if (menu.isOpen()) ui::drawMenuPage(canvas, art, menu.view());
}

void drawEveryPage(const ui::MenuArt& art) {
    gfx::RgbaPicture canvas{
        ui::kMenuCanvasWidth, ui::kMenuCanvasHeight,
        std::vector<std::uint32_t>(ui::kMenuCanvasWidth * ui::kMenuCanvasHeight, 0xFF203040u)};
    const gfx::RgbaPicture thumbnail =
        ui::makeThumbnail(canvas, ui::kPlayArea, art.thumbWidth(), art.thumbHeight());
    app::PauseMenu menu([&] { return slots(art); });
    for (const std::vector<MenuCommand>& route : kRoutes) {
        menu.openMain({}, 0, true, thumbnail);
        for (MenuCommand command : route) menu.navigate(command);
        // The first row selected, then one further: each kind of row is drawn selected and not.
        for (int row = 0; row < 2 && menu.isOpen(); ++row) {
            draw(menu, canvas, art);
            menu.navigate(D);
            menu.takeResults();
        }
    }
    menu.openQuickLoadConfirm({}, 0);
    draw(menu, canvas, art);
    menu.navigate(L);
    draw(menu, canvas, art);
    menu.showMessage("SAVE FAILED", "THE FILE COULD NOT BE WRITTEN");
    draw(menu, canvas, art);
    ui::drawMenuText(canvas, art, ui::MenuFont::kSmall, -3, 236, "abc 0123 \x80\x81\xff",
                     0xFFFFFFFFu);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz_support::ScratchDir scratch("fuzz-menu-art");
    const std::filesystem::path root = scratch.path();
    const std::filesystem::path folder = root / "assets" / "UI" / "menu";
    static const std::vector<std::optional<base::Bytes>> shipped = [] {
        std::vector<std::optional<base::Bytes>> bytes;
        for (const char* name : kPictures) {
            bytes.push_back(base::readFile(std::filesystem::path(base::kEmbeddedRoot) / "assets" /
                                           "UI" / "menu" / name));
        }
        return bytes;
    }();
    std::filesystem::create_directories(folder);

    const std::size_t split =
        static_cast<std::size_t>(std::find(data, data + size, std::uint8_t{0}) - data);
    fuzz_support::writeFile(folder / "menu.json", data, split);
    for (std::size_t k = 0; k < std::size(kPictures); ++k) {
        const std::size_t at = split + 1 + 2 * k;  // this picture's width and height bytes
        if (at + 1 < size && data[at] != 0 && data[at + 1] != 0) {
            // Up to 48 x 48: every shape of corner against picture, at no cost to the run.
            const gfx::RgbaPicture picture =
                patterned(data[at] % 48 + 1, data[at + 1] % 48 + 1, static_cast<int>(k));
            if (!gfx::saveRgbaPng(folder / kPictures[k], picture)) std::abort();
        } else if (shipped[k]) {
            fuzz_support::writeFile(folder / kPictures[k], shipped[k]->data(), shipped[k]->size());
        }
    }
    if (const std::optional<ui::MenuArt> art = ui::loadMenuArt(root)) drawEveryPage(*art);
    return 0;
}

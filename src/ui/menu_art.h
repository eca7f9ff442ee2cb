#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "gfx/core/picture.h"

namespace ui {

// The pictures, fonts and named colours the pause menu is drawn with, in 32-bit colour.
struct MenuArt {
    std::map<std::string, std::uint32_t> palette;
    gfx::RgbaPicture font;
    gfx::RgbaPicture smallFont;
    gfx::RgbaPicture panel;
    gfx::RgbaPicture stripe;
    gfx::RgbaPicture highlight;
    gfx::RgbaPicture slot;
    gfx::RgbaPicture slider;
    gfx::RgbaPicture latest;
    gfx::RgbaPicture emptyThumb;
    int panelCorner = 5;
    int highlightCorner = 2;
    int slotCorner = 2;
    int sliderBars = 10;

    // Opaque magenta for a name the palette lacks, so a missing colour shows at once.
    std::uint32_t colour(const std::string& name) const;
    int thumbWidth() const { return emptyThumb.width; }
    int thumbHeight() const { return emptyThumb.height; }
};

inline constexpr std::uint32_t kMissingColour = 0xFFFF00FFu;
inline constexpr const char* kMenuArtFormat = "wobbert-menu-art";

// Reads "assets/UI/menu/menu.json" and its pictures under the data root. Fails with
// "menu art: no assets/UI/menu/menu.json" for an unreadable or foreign document or a palette entry
// that is not "#" and hexadecimal digits; a missing picture fails after the loader's own message.
std::optional<MenuArt> loadMenuArt(const std::filesystem::path& dataRoot);

}  // namespace ui

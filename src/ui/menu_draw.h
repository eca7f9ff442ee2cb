#pragma once

#include <cstdint>
#include <string>

#include "gfx/core/picture.h"
#include "ui/menu_art.h"

namespace ui {

struct Rect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool operator==(const Rect&) const = default;
};

enum class MenuFont { kBig, kSmall };

// The picture the menu is drawn on (the presented 348 x 240 picture); the play area inside it.
inline constexpr int kMenuCanvasWidth = 348;
inline constexpr int kMenuCanvasHeight = 240;
inline constexpr Rect kPlayArea{14, 66, 320, 160};

// Every operation is clipped to the canvas; nothing here can fail.
void blitPicture(gfx::RgbaPicture& canvas, const gfx::RgbaPicture& picture, Rect source, int x,
                 int y);
void fillRect(gfx::RgbaPicture& canvas, Rect rect, std::uint32_t colour);
void dimRect(gfx::RgbaPicture& canvas, Rect rect);
void drawNineSlice(gfx::RgbaPicture& canvas, const gfx::RgbaPicture& picture, int corner,
                   Rect rect);
void drawStripe(gfx::RgbaPicture& canvas, const MenuArt& art, Rect rect);
void drawMenuText(gfx::RgbaPicture& canvas, const MenuArt& art, MenuFont font, int x, int y,
                  const std::string& text, std::uint32_t colour);
int menuTextWidth(MenuFont font, const std::string& text);
void drawSlider(gfx::RgbaPicture& canvas, const MenuArt& art, int x, int y, int value, bool music);
gfx::RgbaPicture makeThumbnail(const gfx::RgbaPicture& picture, Rect source, int width, int height);

// The panel, stripe, title, rules and hint of a page; returns the content rectangle.
Rect drawPageFrame(gfx::RgbaPicture& canvas, const MenuArt& art, int width, int height,
                   const std::string& title, const std::string& hint);
void drawRow(gfx::RgbaPicture& canvas, const MenuArt& art, Rect rect, bool selected, bool enabled,
             const std::string& text, bool centred);

// A value as a row shows it: "< " value " >".
std::string wrapValue(const std::string& value);

}  // namespace ui

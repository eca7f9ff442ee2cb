// A small hand-made graphics data set, written by the tests into a temporary data root, and a
// small world to draw it with.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "gfx/graphics_set.h"
#include "support/test_support.h"
#include "world/world.h"

namespace gfx_test {

namespace fs = std::filesystem;

// Pixel values of the fixture pictures, chosen so that every rule shows in a test.
inline constexpr std::uint8_t kPanelColour = 9;  // the whole panel picture
// Sprite sets: every frame is a 4 x 4 block of the set's colour with a colour-15 pixel at its
// top-left corner, except where the fixture says otherwise.
inline constexpr std::uint8_t kWobbertColour = 2;
inline constexpr std::uint8_t kMiscColour = 3;
inline constexpr std::uint8_t kFrankColour = 4;
inline constexpr std::uint8_t kShadesColour = 5;
inline constexpr std::uint8_t kGlueonColour = 6;
inline constexpr std::uint8_t kBalloonColour = 7;        // balloon frame 0
inline constexpr std::uint8_t kBalloonOtherColour = 11;  // balloon frames 1 to 8
inline constexpr std::uint8_t kChandelColour = 8;
inline constexpr std::uint8_t kLifeColour = 5;   // tile 1382 (its corners are 10)
inline constexpr std::uint8_t kEmptyColour = 7;  // tile 1383 (its corners are 10)

// Glyph g of the fixture font: background 1, row 0 holds g in binary (bit j in column j as a
// colour-15 stroke), column 0 of rows 1 to 7 is a stroke, pixel (6, 7) is the shade 4, and the
// four bubble corner glyphs have a transparent pixel at (7, 7); 'Z' has the OR value 24 at (5, 7).
std::uint8_t glyphPixel(int glyph, int x, int y);

// The glyph number whose row-0 code stands at character cell (col, row) of a frame drawn in
// plain style over anything (bits read from columns 0 to 5).
int glyphAt(const std::vector<std::uint8_t>& pixels, int width, int left, int top);

// An 8-bit palette PNG of width x height with the given pixel function.
void writePicture(const fs::path& path, int width, int height,
                  const std::function<std::uint8_t(int, int)>& pixel);

// Writes the whole data set (graphics, palette, sprites) under root.
void writeGraphicsData(const fs::path& root);

// The set loaded from a data root written once per test program.
const gfx::GraphicsSet& fixtureSet();
const fs::path& fixtureRoot();

// Rooms 0 to 4 with names (room 3 has 25 letters A to Y); room n's tiles are all n + 1, except room
// 2 whose tiles are empty cells. Screen "title" (header tile 5, room 1); text list "title". Ball
// rooms 27, 26, 25.
const world::World& fixtureWorld();

using testing_support::capturedLog;

}  // namespace gfx_test

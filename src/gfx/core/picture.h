#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace gfx {

inline constexpr int kFrameWidth = 320;
inline constexpr int kFrameHeight = 200;

// The picture the game draws into: the DOS game's colour numbers, row-major from the top-left.
// Drawing keeps the values in 0 to 15; every conversion to colour uses only the low four bits.
struct IndexedFrame {
    std::array<std::uint8_t, kFrameWidth * kFrameHeight> pixels{};

    std::uint8_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y * kFrameWidth + x)]; }
    std::uint8_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y * kFrameWidth + x)];
    }
};

// 16 colours as 6-bit VGA DAC values, R0 G0 B0 R1 ... B15; the same layout as the palette pair
// that the game state keeps.
using DacPalette = std::array<std::uint8_t, 48>;

// Pixel values of every game picture: 0 to 15 a colour written over the target, kTransparent
// leaves the target alone, kOrFirst to 31 OR (value - 16) into the target, as the DOS game's
// unmasked plane writes did.
inline constexpr std::uint8_t kTransparent = 16;
inline constexpr std::uint8_t kOrFirst = 17;

// An 8-bit palette PNG as its palette indices; the file's own palette is not kept.
struct IndexedPicture {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> pixels;  // width * height, row-major, top row first
};

// 0xAARRGGBB per pixel, row-major, top row first.
struct RgbaPicture {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint32_t> pixels;
};

struct Rgb8 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    bool operator==(const Rgb8&) const = default;
};

}  // namespace gfx

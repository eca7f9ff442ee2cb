// Small PNG files made in the tests, in any colour type, to feed the loaders.
#pragma once

#include <gtest/gtest.h>
#include <lodepng.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace gfx_test {

using Bytes = std::vector<std::uint8_t>;

// Pixels as the colour type stores them (indices for palettes, one byte per channel otherwise,
// packed bits for depths below 8); palettes get 16 grey entries.
inline Bytes encodePng(const Bytes& raw, unsigned width, unsigned height, LodePNGColorType type,
                       unsigned depth) {
    lodepng::State state;
    state.info_raw.colortype = type;
    state.info_raw.bitdepth = depth;
    state.info_png.color.colortype = type;
    state.info_png.color.bitdepth = depth;
    state.encoder.auto_convert = 0;
    if (type == LCT_PALETTE) {
        for (unsigned i = 0; i < (1u << std::min(depth, 8u)) && i < 256; ++i) {
            const auto v = static_cast<unsigned char>(i * 8);
            lodepng_palette_add(&state.info_png.color, v, v, v, 255);
            lodepng_palette_add(&state.info_raw, v, v, v, 255);
        }
    }
    Bytes out;
    const unsigned error = lodepng::encode(out, raw.data(), width, height, state);
    EXPECT_EQ(error, 0u) << lodepng_error_text(error);
    return out;
}

// An 8-bit palette PNG whose index at (x, y) is value(x, y).
inline Bytes indexedPng(unsigned width, unsigned height,
                        const std::function<std::uint8_t(unsigned, unsigned)>& value) {
    Bytes raw(static_cast<std::size_t>(width) * height);
    for (unsigned y = 0; y < height; ++y) {
        for (unsigned x = 0; x < width; ++x) raw[y * width + x] = value(x, y);
    }
    return encodePng(raw, width, height, LCT_PALETTE, 8);
}

inline Bytes rgbaPng(unsigned width, unsigned height) {
    return encodePng(Bytes(static_cast<std::size_t>(width) * height * 4, 200), width, height,
                     LCT_RGBA, 8);
}

inline Bytes fourBitPalettePng(unsigned width, unsigned height) {
    return encodePng(Bytes(static_cast<std::size_t>((width + 1) / 2) * height, 0x12), width, height,
                     LCT_PALETTE, 4);
}

using testing_support::writeBytes;

using testing_support::capturedLog;

}  // namespace gfx_test

#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "gfx/core/picture.h"

namespace gfx {

// A game picture: the file must be an 8-bit palette PNG; the result holds its palette indices.
// Read through the asset store; logs one error line and returns nothing on failure.
std::optional<IndexedPicture> loadIndexedPng(const std::filesystem::path& path);

// Writes width * height indices as an 8-bit palette PNG whose palette is colours (at most 256,
// each opaque, in list order), through the asset store's writeFile.
bool saveIndexedPng(const std::filesystem::path& path, std::span<const std::uint8_t> pixels,
                    int width, int height, std::span<const Rgb8> colours);

// Any PNG, converted to 8-bit RGBA and packed as 0xAARRGGBB.
std::optional<RgbaPicture> loadRgbaPng(const std::filesystem::path& path);

// The bytes of a 32-bit RGBA PNG of the picture; nothing when the picture's size and pixel count
// disagree or the encoder fails.
std::optional<std::vector<std::uint8_t>> encodeRgbaPng(const RgbaPicture& picture);

// A 32-bit RGBA PNG written to the file system (tool output, not an asset) through base::writeFile:
// the file is whole or untouched, and a failure logs "cannot write %s".
bool saveRgbaPng(const std::filesystem::path& path, const RgbaPicture& picture);

}  // namespace gfx

#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace gfx {

struct PngSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The width and height in a PNG file's header, read from its first bytes without decoding (or even
// reading) the rest, so that a picture of the wrong size costs nothing to refuse. Logs one error
// line and returns nothing when the file cannot be read or does not begin as a PNG.
std::optional<PngSize> readPngSize(const std::filesystem::path& path);

}  // namespace gfx

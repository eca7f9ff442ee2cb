// Both PNG loaders on any bytes; whatever they accept must survive a save and reload unchanged.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "fuzz_support.h"
#include "gfx/core/png.h"

namespace {

void checkLoaders(const std::filesystem::path& input, const std::filesystem::path& output) {
    // The saver takes width and height apart from the pixels, so a loaded picture whose pixel
    // count differs from width times height aborts before it is saved.
    if (const auto indexed = gfx::loadIndexedPng(input)) {
        if (indexed->pixels.size() !=
            static_cast<std::size_t>(indexed->width) * static_cast<std::size_t>(indexed->height)) {
            std::abort();
        }
        // Any 256 colours serve: after the reload only width, height and the pixel indices are
        // compared, so the colours written never matter.
        std::vector<gfx::Rgb8> colours(256);
        if (!gfx::saveIndexedPng(output, indexed->pixels, indexed->width, indexed->height,
                                 colours)) {
            std::abort();
        }
        const auto again = gfx::loadIndexedPng(output);
        if (!again || again->width != indexed->width || again->height != indexed->height ||
            again->pixels != indexed->pixels) {
            std::abort();
        }
    }
    // The RGBA loader reads the same input on its own, and what it accepts must come back from a
    // save with the same size and pixels.
    if (const auto rgba = gfx::loadRgbaPng(input)) {
        if (!gfx::saveRgbaPng(output, *rgba)) std::abort();
        const auto again = gfx::loadRgbaPng(output);
        if (!again || again->width != rgba->width || again->height != rgba->height ||
            again->pixels != rgba->pixels) {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz_support::ScratchDir scratch("fuzz-png");
    const auto input = scratch.path() / "input.png";
    const auto output = scratch.path() / "output.png";
    fuzz_support::writeFile(input, data, size);
    checkLoaders(input, output);
    // When withFixedCrcs changes the bytes, the loaders run a second time on its version; an
    // unchanged copy would repeat the first pass.
    const std::vector<std::uint8_t> fixed = fuzz_support::withFixedCrcs(data, size);
    if (!std::equal(fixed.begin(), fixed.end(), data)) {
        fuzz_support::writeFile(input, fixed.data(), fixed.size());
        checkLoaders(input, output);
    }
    return 0;
}

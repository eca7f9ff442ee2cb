// The palette document loader on any bytes.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "gfx/core/palette.h"

// One scratch folder serves the whole run, and each input overwrites the same vga.json; only a
// palette the loader accepts is turned into its RGB list.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz_support::ScratchDir scratch("fuzz-palette");
    const auto path = scratch.path() / "vga.json";
    fuzz_support::writeFile(path, data, size);
    if (const auto palette = gfx::loadPalette(path)) {
        gfx::paletteRgbList(*palette);
    }
    return 0;
}

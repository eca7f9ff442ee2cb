// The tile set loader on any document and picture, and drawing every tile it accepts.
// Input: the bytes of tiles.json, then a zero byte and the bytes of tiles.png (no zero byte: no
// picture file at all).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz_support.h"
#include "gfx/core/tile_set.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz_support::ScratchDir scratch("fuzz-tileset");
    const std::uint8_t* end = data + size;
    const std::uint8_t* split = std::find(data, end, std::uint8_t{0});
    fuzz_support::writeFile(scratch.path() / "tiles.json", data,
                            static_cast<std::size_t>(split - data));
    std::error_code ignored;
    std::filesystem::remove(scratch.path() / "tiles.png", ignored);
    if (split != end) {
        // CRCs made right, so that mutated pictures get past the CRC checks.
        const std::vector<std::uint8_t> png =
            fuzz_support::withFixedCrcs(split + 1, static_cast<std::size_t>(end - split - 1));
        fuzz_support::writeFile(scratch.path() / "tiles.png", png.data(), png.size());
    }
    const auto set = gfx::loadTileSet(scratch.path());
    if (!set) return 0;
    // What the loader promises: collision tiles have attributes, tiles lie inside the picture.
    if (set->collisionTiles < 0 ||
        static_cast<std::size_t>(set->collisionTiles) > set->attributes.size()) {
        std::abort();
    }
    static gfx::IndexedFrame frame;
    const int last = std::min(set->count, 0x8000);
    for (int n = 0; n < last && n < 4096; ++n) {
        gfx::drawTile(frame, *set, static_cast<std::uint16_t>(n), (n * 37) % 352 - 16,
                      (n * 23) % 232 - 16);
    }
    gfx::drawTile(frame, *set, static_cast<std::uint16_t>(last - 1), -5, 190);
    gfx::drawTile(frame, *set, static_cast<std::uint16_t>(std::min(set->count, 0xFFFF)), 0, 0);
    return 0;
}

// The per-frame picture work: converting a frame for presenting, and filling a screen with tiles.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "gfx/core/palette.h"
#include "gfx/core/tile_set.h"

namespace {

// A tile set of the shipped shape (32 columns, 1392 tiles) with made-up pixels.
gfx::TileSet makeTileSet() {
    gfx::TileSet set;
    set.columns = 32;
    set.count = 1392;
    set.picture.width = 512;
    set.picture.height = 704;
    set.picture.pixels.resize(512 * 704);
    std::uint32_t seed = 12345;
    for (auto& pixel : set.picture.pixels) {
        seed = seed * 1103515245u + 12345u;
        pixel = static_cast<std::uint8_t>((seed >> 16) & 15);
    }
    return set;
}

void BM_FrameToRgba(benchmark::State& state) {
    gfx::IndexedFrame frame;
    for (std::size_t i = 0; i < frame.pixels.size(); ++i) {
        frame.pixels[i] = static_cast<std::uint8_t>((i * 7) & 15);
    }
    gfx::DacPalette palette;
    for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<std::uint8_t>(i + 10);
    for (auto _ : state) {
        gfx::RgbaPicture picture = gfx::frameToRgba(frame, palette);
        benchmark::DoNotOptimize(picture.pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * frame.pixels.size());
}
BENCHMARK(BM_FrameToRgba);

// 20 x 13 tiles cover the frame; the bottom row is clipped at row 200.
void BM_DrawTileFullScreen(benchmark::State& state) {
    const gfx::TileSet set = makeTileSet();
    gfx::IndexedFrame frame;
    std::uint16_t n = 0;
    for (auto _ : state) {
        for (int row = 0; row < 13; ++row) {
            for (int column = 0; column < 20; ++column) {
                gfx::drawTile(frame, set, n, column * 16, row * 16);
                n = static_cast<std::uint16_t>((n + 37) % 1392);
            }
        }
        benchmark::DoNotOptimize(frame.pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * 20 * 13);
}
BENCHMARK(BM_DrawTileFullScreen);

}  // namespace

#include <string>
#include <utility>

#include "sim/collision.h"
#include "sim/interpreter.h"
#include "sim/simulation.h"

namespace sim {

void drawGraphicList(Simulation& sim, std::int32_t list, int column0, int row0) {
    const auto& lists = sim.blocks().graphicLists;
    if (list < 0 || static_cast<std::size_t>(list) >= lists.size()) {
        throw NotModelled("graphic list " + std::to_string(list));
    }
    const GraphicList& g = lists[static_cast<std::size_t>(list)];
    GameState& s = sim.state();
    TileCachePage& page = s.tile_cache[s.back_page & 1];
    if (g.cols <= 0) return;
    // i counts every tile of the list, drawn or not.
    for (std::size_t i = 0; i < g.tiles.size(); ++i) {
        const std::uint16_t tile = g.tiles[i];
        const int tileColumn = static_cast<int>(i % static_cast<std::size_t>(g.cols));
        const int tileRow = static_cast<int>(i / static_cast<std::size_t>(g.cols));
        const int column = column0 + 2 * tileColumn;
        const int row = row0 + 2 * tileRow - 5;  // screen cells to play-area cells
        if (row < 0 || row > kCacheRows - 2 || column < 0 || column > kCacheColumns - 2) {
            continue;
        }
        const auto r = static_cast<std::size_t>(row);
        const auto c = static_cast<std::size_t>(column);
        if (tile == page[r][c]) continue;
        DrawCommand& command = sim.appendCommand(kDrawTile);
        command.p1 = tile;
        command.p2 = column;
        command.p3 = static_cast<std::uint32_t>(row);
        // Room tiles are cached as "unknown", so they are drawn again every time; script tiles
        // (which never collide) are remembered and skipped while they stay.
        const std::uint16_t cached = tile >= kFirstScriptTile ? tile : std::uint16_t{0xFFFF};
        page[r][c] = cached;
        page[r][c + 1] = cached;
        page[r + 1][c] = cached;
        page[r + 1][c + 1] = cached;
    }
}

}  // namespace sim

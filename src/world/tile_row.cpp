#include "world/tile_row.h"

#include "base/text_lines.h"

namespace world {

bool parseTileRow(std::string_view text, TileRow& row) {
    std::size_t pos = 0;
    for (std::uint16_t& tile : row) {
        while (pos < text.size() && base::isBlank(text[pos])) ++pos;
        const std::size_t start = pos;
        long value = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            value = value * 10 + (text[pos] - '0');
            if (value > 65535) return false;
            ++pos;
        }
        // No digits (a sign, a word, the end) or a number running into other text.
        if (pos == start || (pos < text.size() && !base::isBlank(text[pos]))) return false;
        tile = static_cast<std::uint16_t>(value);
    }
    while (pos < text.size() && base::isBlank(text[pos])) ++pos;
    return pos == text.size();
}

}  // namespace world

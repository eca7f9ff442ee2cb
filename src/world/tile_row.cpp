#include "world/tile_row.h"

namespace world {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

bool parseTileRow(std::string_view text, TileRow& row) {
    std::size_t pos = 0;
    for (std::uint16_t& tile : row) {
        while (pos < text.size() && isBlank(text[pos])) ++pos;
        const std::size_t start = pos;
        long value = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            value = value * 10 + (text[pos] - '0');
            if (value > 65535) return false;
            ++pos;
        }
        // No digits (a sign, a word, the end) or a number running into other text.
        if (pos == start || (pos < text.size() && !isBlank(text[pos]))) return false;
        tile = static_cast<std::uint16_t>(value);
    }
    while (pos < text.size() && isBlank(text[pos])) ++pos;
    return pos == text.size();
}

}  // namespace world

#pragma once

#include <string_view>

#include "world/room.h"

namespace world {

// Twenty tile numbers 0 to 65535 in decimal, separated and surrounded by white space only.
bool parseTileRow(std::string_view text, TileRow& row);

}  // namespace world

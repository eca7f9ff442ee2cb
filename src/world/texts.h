#pragma once

#include <cstdint>
#include <string>

namespace world {

// One item of a full screen's text list.
struct TextItem {
    enum class Kind : std::uint8_t { position, style, text };
    Kind kind = Kind::text;
    int column = 0;    // position: 8-pixel units
    int row = 0;       // position: 8-pixel units
    std::string text;  // style: its name; text: the words drawn
};

}  // namespace world

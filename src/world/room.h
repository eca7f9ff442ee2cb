#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace world {

inline constexpr int kRoomRows = 10;
inline constexpr int kRoomColumns = 20;
inline constexpr int kScreenHeaderRows = 2;

// One row of 16 x 16 tiles across the play area.
using TileRow = std::array<std::uint16_t, kRoomColumns>;

// Where leaving a room over one of its edges leads.
struct Exit {
    enum class Kind : std::uint8_t { none, room, door };
    Kind kind = Kind::none;
    int target = 0;  // the room number or the door number

    bool operator==(const Exit&) const = default;
};

struct Room {
    int id = 0;  // used in messages only; the room number is the index
    std::string name;
    std::array<TileRow, kRoomRows> tiles{};  // top to bottom
    Exit up, down, left, right;
};

// A full screen (title, ending): two header rows of tiles over a room's tiles.
struct Screen {
    int room = 0;
    std::array<TileRow, kScreenHeaderRows> header{};
};

struct Door {
    int room = 0;   // the room the door leads to
    int rawX = -1;  // player x after going through; negative keeps x
    int rawY = -1;  // player y after going through; negative keeps y
};

}  // namespace world

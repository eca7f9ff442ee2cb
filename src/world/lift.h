#pragma once

#include <cstdint>

namespace world {

struct Lift {
    int room = 0;
    int x = 0;
    int y = 0;
    int type = 0;
    int dir = 0;  // 1 moving up ("b6")
    int wWords = 0;
    int h = 0;
    int state = 0;
    std::uint16_t width = 0;  // of the standing surface
    std::int8_t top = 0;      // y offset of the standing surface
    int startStop = 0;        // offset of the first target in the lift stop table
};

// One stop of the lift stop table; the table holds separators (no stop) between lifts.
struct LiftStop {
    int y = 0;
    int room = 0;
};

}  // namespace world

#pragma once

#include <cstdint>

namespace app {

enum MusicRequestKind : std::int32_t {
    kPlayTune = 0,
    kExtraTick = 1,  // one extra driver tick
};

// A music change the game application asks for during a step, delivered once per frame to the
// music driver.
struct MusicRequest {
    std::int32_t kind = kPlayTune;
    std::uint8_t tune = 0;
    bool adlibOnly = false;
    bool operator==(const MusicRequest&) const = default;
};

}  // namespace app

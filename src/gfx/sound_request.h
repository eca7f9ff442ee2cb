#pragma once

#include <cstdint>

namespace gfx {

enum SoundKind : std::int32_t {
    kJumpSound = 0,
    kEnergySound = 1,
};

// A sound effect asked for during a step, delivered once per frame to the sound mixer. The level
// (1 to 20) means something for the energy sound only. The film strip's panel asks for the energy
// sounds as its bar moves; the game application asks for the jump.
struct SoundRequest {
    std::int32_t kind = kJumpSound;
    std::int32_t level = 0;
    bool operator==(const SoundRequest&) const = default;
};

}  // namespace gfx

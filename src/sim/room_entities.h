#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "sim/script_blocks.h"

namespace sim {

// The script entities of each room in World order (optionally only those with a touch box),
// built once from the linked blocks: a pass over the room's entities then looks at the two or so
// of the room instead of every entity of the world.
class RoomEntities {
  public:
    RoomEntities() = default;
    RoomEntities(const std::vector<ScriptEntity>& entities, bool touchOnly);

    // The entity numbers of a room, ascending; none for a number that is not a room byte.
    std::span<const std::uint32_t> of(std::int32_t room) const {
        if (room < 0 || room > 255) return {};
        const auto r = static_cast<std::size_t>(room);
        return std::span<const std::uint32_t>(entities_).subspan(start_[r],
                                                                 start_[r + 1] - start_[r]);
    }

  private:
    std::array<std::uint32_t, 257> start_{};  // room r's numbers: [start_[r], start_[r + 1])
    std::vector<std::uint32_t> entities_;
};

}  // namespace sim

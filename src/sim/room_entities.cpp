/*
 * Groups entity numbers by room with a counting sort: it counts per room, turns the counts into
 * start_ by prefix sums, then fills in a stable order so each room's numbers ascend.
 */
#include "sim/room_entities.h"

namespace sim {

RoomEntities::RoomEntities(const std::vector<ScriptEntity>& entities, bool touchOnly) {
    const auto counts = [&](const ScriptEntity& e) { return !touchOnly || e.touch >= 0; };
    for (const ScriptEntity& e : entities) {
        if (counts(e)) ++start_[e.room + std::size_t{1}];
    }
    // After the sums, start_[r] is room r's first slot: room counts 2, 0 and 3 give starts 0, 2,
    // 2, 5.
    for (std::size_t r = 1; r < start_.size(); ++r) start_[r] += start_[r - 1];
    entities_.resize(start_.back());
    std::array<std::uint32_t, 256> next{};
    for (std::size_t r = 0; r < next.size(); ++r) next[r] = start_[r];
    for (std::size_t k = 0; k < entities.size(); ++k) {
        if (counts(entities[k]))
            entities_[next[entities[k].room]++] = static_cast<std::uint32_t>(k);
    }
}

}  // namespace sim

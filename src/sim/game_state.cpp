/*
 * Bulk copy and random generator for GameState. usedSpans lists the state's byte ranges other than
 * the unused tails of its four fixed lists. copyState memcpys only those ranges. Like FixedList's
 * own copy, this leaves elements beyond each list's size untouched. nextRandom advances the three
 * rng bytes.
 */
#include "sim/game_state.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

namespace sim {

namespace {
// Example: 0x01 rotated right by 3 gives 0x20.
std::uint8_t rotateRight(std::uint8_t v, int n) {
    return static_cast<std::uint8_t>((v >> n) | (v << (8 - n)));
}

// The state is one block of trivially copyable records: its lists keep their storage inside it
// and only copy fewer elements than they hold.
static_assert(std::is_standard_layout_v<GameState>);
static_assert(std::is_trivially_copyable_v<ObjectRecord> &&
              std::is_trivially_copyable_v<ActorRecord> &&
              std::is_trivially_copyable_v<LiftRecord> &&
              std::is_trivially_copyable_v<EntityState>);
// usedSpans builds its spans as the gaps between the lists in this order; a reordered layout would
// yield negative spans.
static_assert(offsetof(GameState, objects) < offsetof(GameState, entities) &&
              offsetof(GameState, entities) < offsetof(GameState, actors) &&
              offsetof(GameState, actors) < offsetof(GameState, lifts));

}  // namespace

std::array<StateSpan, 5> usedSpans(const GameState& state) {
    const auto* base = static_cast<const std::uint8_t*>(static_cast<const void*>(&state));
    const auto offset = [&](const void* p) {
        return static_cast<std::size_t>(static_cast<const std::uint8_t*>(p) - base);
    };
    // Where a list's unused end starts and stops.
    const auto unused = [&](const auto& list) {
        using List = std::remove_cvref_t<decltype(list)>;
        // end() is the first unused element and begin() plus the capacity is one past the storage,
        // so an empty list yields its whole array.
        return StateSpan{offset(list.end()), offset(list.begin() + List::kCapacity)};
    };
    const StateSpan objects = unused(state.objects);
    const StateSpan entities = unused(state.entities);
    const StateSpan actors = unused(state.actors);
    const StateSpan lifts = unused(state.lifts);
    return {StateSpan{0, objects.begin}, StateSpan{objects.end, entities.begin},
            StateSpan{entities.end, actors.begin}, StateSpan{actors.end, lifts.begin},
            StateSpan{lifts.end, sizeof(GameState)}};
}

void copyState(const GameState& from, GameState& to) {
    // Self-copy returns early because memcpy on overlapping ranges is undefined.
    if (&from == &to) return;
    const auto* source = static_cast<const std::uint8_t*>(static_cast<const void*>(&from));
    auto* target = static_cast<std::uint8_t*>(static_cast<void*>(&to));
    for (const StateSpan& span : usedSpans(from)) {
        std::memcpy(target + span.begin, source + span.begin, span.end - span.begin);
    }
}

std::uint8_t nextRandom(GameState& state) {
    auto& r = state.rng;
    // The sum wraps at 256. Example: r = {8, 1, 2} gives t = 1 + 2 + 1 = 4, n = 16, and r becomes
    // {1, 2, 16}.
    const auto t = static_cast<std::uint8_t>(rotateRight(r[0], 3) + r[2] + r[1]);
    const std::uint8_t n = rotateRight(t, 6);
    r = {r[1], r[2], n};
    return n;
}

}  // namespace sim

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "sim/fixed_list.h"
#include "sim/records.h"

namespace sim {

// Sizes of the tables kept inside the state. The shipped world uses 88 objects, 105 entities,
// 8 actors and 4 lifts; object numbers in the scripts are bytes.
inline constexpr std::size_t kMaxObjects = 256;
inline constexpr std::size_t kMaxEntities = 256;
inline constexpr std::size_t kMaxActors = 64;
inline constexpr std::size_t kMaxLifts = 16;

inline constexpr int kCacheRows = 20;             // 8-pixel cell rows of the play area
inline constexpr int kCacheColumns = 40;          // 8-pixel cell columns
inline constexpr std::size_t kPaletteBytes = 48;  // 16 colours x (red, green, blue), 6 bits each

using PaletteBytes = std::array<std::uint8_t, kPaletteBytes>;
using TileCachePage = std::array<std::array<std::uint16_t, kCacheColumns>, kCacheRows>;

struct Checkpoint {
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::uint8_t room = 0;
    std::uint8_t armed = 0;
    bool operator==(const Checkpoint&) const = default;
};

struct Carried {
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::uint8_t frame = 0;  // bit 7 set: not shown
    bool operator==(const Carried&) const = default;
};

struct Throw {
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t vy = 0;
    bool operator==(const Throw&) const = default;
};

struct Template {
    std::uint8_t active = 0;
    std::uint8_t x = 0;
    std::uint8_t y = 0;
    std::uint8_t tail = 0;
    bool operator==(const Template&) const = default;
};

struct Mover {
    std::uint8_t frame = 0xFF;  // bit 7 set: not shown
    std::uint8_t count = 0;
    std::int16_t x = 0;
    std::int16_t y = 0;
    bool operator==(const Mover&) const = default;
};

struct Follower {
    std::uint8_t x8 = 0;
    std::uint8_t y = 0;
    bool operator==(const Follower&) const = default;
};

// The complete mutable state of one game. The fields mirror the DOS game's data segment in order,
// width and signedness; they wrap as those widths do. A plain value without heap members: a copy
// is a deep copy, and cheap.
struct GameState {
    std::uint8_t room = 0;  // may hold 0x80 + door number until the room entry resolves it
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t vy = 0;
    std::uint8_t pframe = 0;
    std::uint8_t pstate = 0;
    std::uint8_t pcount = 0;
    std::uint8_t on_ground = 0;
    std::uint16_t idle_anim = 0;
    std::uint8_t energy = 0;
    std::uint8_t lives = 0;
    std::uint8_t score = 0;
    std::array<std::uint8_t, 2> dying{};  // [0] running, [1] countdown
    Checkpoint checkpoint;
    std::uint8_t frame_counter = 0;
    std::array<std::uint8_t, 3> rng{};
    Carried carried;
    std::array<std::uint8_t, 2> input{0, 0xFF};  // [0] presses, [1] armed bits
    std::uint8_t tune = 0;
    std::array<std::uint8_t, 256> flags{};
    FixedList<ObjectRecord, kMaxObjects> objects;
    std::array<std::int32_t, 3> inventory{-1, -1, -1};
    FixedList<EntityState, kMaxEntities> entities;
    std::int32_t entity_room = -1;
    std::uint8_t script_acc = 0;
    std::uint8_t message_open = 0;
    std::array<TileCachePage, 2> tile_cache{};
    std::uint8_t back_page = 0;
    Throw throw_;        // "throw" (a keyword in C++)
    Template template_;  // "template" (a keyword in C++)
    PaletteBytes palette_target{};
    PaletteBytes palette_current{};
    std::uint8_t fade_enabled = 1;
    FixedList<ActorRecord, kMaxActors> actors;
    std::array<ActorRecord, 8> pool2{};
    std::int32_t batted = -1;
    std::int32_t shared_ip = -1;
    Mover mover;
    Follower follower;
    FixedList<LiftRecord, kMaxLifts> lifts;
    std::int32_t current_lift = -1;
    std::int32_t first_actor = 0;
    std::uint16_t chandelier_speed = 0;
    std::uint8_t redraw_lift = 0;
    std::uint8_t redraw_score = 0;
    std::uint8_t step_room = 0;
    std::uint8_t respawn_pending = 0;
    std::uint8_t room_entry_pending = 0;
    std::int32_t end_state = 0;  // 0 playing, 1 game over, 2 won

    bool operator==(const GameState&) const = default;
};

// A byte range [begin, end) of a state, as offsets from its start.
struct StateSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// The byte ranges of a state that hold something, in order: all of it but the unused ends of its
// four lists.
std::array<StateSpan, 5> usedSpans(const GameState& state);

// The same as `to = from`, in one block copy per used span instead of one copy per field: the
// route search loads a state for every move it tries.
void copyState(const GameState& from, GameState& to);

// The DOS game's random byte generator over the three rng bytes; the only chance in the game.
std::uint8_t nextRandom(GameState& state);

}  // namespace sim

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// The records of the game state's tables. Objects, actors and lifts keep the byte layouts of the
// DOS game's tables, which the trace comparison reads and writes byte by byte; each has an explicit
// little-endian byte view. The records are plain aggregates without member defaults so that the
// fixed lists holding them can copy only the elements in use; write `Record{}` for a zeroed one.

namespace sim {

namespace detail {
inline void putU16(std::uint8_t* out, std::uint16_t v) {
    out[0] = static_cast<std::uint8_t>(v & 0xFF);
    out[1] = static_cast<std::uint8_t>(v >> 8);
}
inline std::uint16_t getU16(const std::uint8_t* in) {
    return static_cast<std::uint16_t>(in[0] | (in[1] << 8));
}
}  // namespace detail

// One object (6 bytes): room 0..127, 0xFE held, 0xFF nowhere; x in 8-pixel units; y in pixels.
struct ObjectRecord {
    static constexpr std::size_t kSize = 6;
    using Bytes = std::array<std::uint8_t, kSize>;

    std::uint8_t room;
    std::uint8_t x8;
    std::uint8_t y;
    std::uint8_t graphic;
    std::uint8_t picked;
    std::uint8_t id;

    Bytes toBytes() const { return {room, x8, y, graphic, picked, id}; }
    static ObjectRecord fromBytes(std::span<const std::uint8_t, kSize> b) {
        return {b[0], b[1], b[2], b[3], b[4], b[5]};
    }
    bool operator==(const ObjectRecord&) const = default;
};

// One room character or ball (14 bytes).
struct ActorRecord {
    static constexpr std::size_t kSize = 14;
    using Bytes = std::array<std::uint8_t, kSize>;

    std::int16_t x;
    std::int16_t y;
    std::uint8_t frame;
    std::uint8_t state;
    std::uint8_t anim;
    std::uint8_t room;
    std::int16_t range_a;  // patrol minimum x; a ball's vertical speed
    std::int16_t range_b;  // patrol maximum x
    std::uint8_t type;     // offset in the actor-type table
    std::uint8_t dir;      // 1 moving right

    Bytes toBytes() const {
        Bytes b{};
        detail::putU16(&b[0], static_cast<std::uint16_t>(x));
        detail::putU16(&b[2], static_cast<std::uint16_t>(y));
        b[4] = frame;
        b[5] = state;
        b[6] = anim;
        b[7] = room;
        detail::putU16(&b[8], static_cast<std::uint16_t>(range_a));
        detail::putU16(&b[10], static_cast<std::uint16_t>(range_b));
        b[12] = type;
        b[13] = dir;
        return b;
    }
    static ActorRecord fromBytes(std::span<const std::uint8_t, kSize> b) {
        ActorRecord a{};
        a.x = static_cast<std::int16_t>(detail::getU16(&b[0]));
        a.y = static_cast<std::int16_t>(detail::getU16(&b[2]));
        a.frame = b[4];
        a.state = b[5];
        a.anim = b[6];
        a.room = b[7];
        a.range_a = static_cast<std::int16_t>(detail::getU16(&b[8]));
        a.range_b = static_cast<std::int16_t>(detail::getU16(&b[10]));
        a.type = b[12];
        a.dir = b[13];
        return a;
    }
    bool operator==(const ActorRecord&) const = default;
};

// One lift (13 bytes in the DOS table; the struct itself is padded).
struct LiftRecord {
    static constexpr std::size_t kSize = 13;
    using Bytes = std::array<std::uint8_t, kSize>;

    std::int16_t x;
    std::int16_t y;
    std::uint8_t type;  // 0 player-operated, 1 and 2 the room-29 lift, 3 chandelier
    std::uint8_t stop;  // offset of the current target in the lift stop table
    std::uint8_t dir;   // 1 moving up
    std::uint8_t room;
    std::uint8_t w_words;
    std::uint8_t h;
    std::uint16_t width;  // width of the standing surface
    std::int8_t top;      // y offset of the standing surface

    Bytes toBytes() const {
        Bytes b{};
        detail::putU16(&b[0], static_cast<std::uint16_t>(x));
        detail::putU16(&b[2], static_cast<std::uint16_t>(y));
        b[4] = type;
        b[5] = stop;
        b[6] = dir;
        b[7] = room;
        b[8] = w_words;
        b[9] = h;
        detail::putU16(&b[10], width);
        b[12] = static_cast<std::uint8_t>(top);
        return b;
    }
    static LiftRecord fromBytes(std::span<const std::uint8_t, kSize> b) {
        LiftRecord l{};
        l.x = static_cast<std::int16_t>(detail::getU16(&b[0]));
        l.y = static_cast<std::int16_t>(detail::getU16(&b[2]));
        l.type = b[4];
        l.stop = b[5];
        l.dir = b[6];
        l.room = b[7];
        l.w_words = b[8];
        l.h = b[9];
        l.width = detail::getU16(&b[10]);
        l.top = static_cast<std::int8_t>(b[12]);
        return l;
    }
    bool operator==(const LiftRecord&) const = default;
};

// The run state of one script entity's thread (no DOS byte layout of its own).
struct EntityState {
    std::int32_t ip;   // next instruction, -1 = runs no code
    std::int32_t gfx;  // graphic list drawn every step, -1 none
    std::uint8_t wait;
    std::uint8_t loop_count;
    std::int32_t loop_start;
    std::uint8_t var;

    bool operator==(const EntityState&) const = default;
};

}  // namespace sim

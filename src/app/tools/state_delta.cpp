#include "app/tools/state_delta.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace app {

namespace {

// The state is one block of trivially copyable records (its lists keep their storage inside it;
// they only copy fewer elements than they hold), so its bytes describe it completely.
static_assert(std::is_standard_layout_v<sim::GameState>);
static_assert(std::is_trivially_copyable_v<sim::ObjectRecord> &&
              std::is_trivially_copyable_v<sim::ActorRecord> &&
              std::is_trivially_copyable_v<sim::LiftRecord> &&
              std::is_trivially_copyable_v<sim::EntityState>);

constexpr std::size_t kSize = sizeof(sim::GameState);
static_assert(kSize < 65536 * 256, "offsets are stored in three bytes");

// Equal stretches shorter than this are copied with the differing bytes around them.
constexpr std::size_t kMinGap = 8;

void put24(StateDelta& out, std::size_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
}

// Eight bytes as one number whose lowest byte is the first.
static_assert(std::endian::native == std::endian::little);
std::uint64_t word(const std::uint8_t* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

std::size_t get24(const std::uint8_t* p) {
    return std::size_t{p[0]} | (std::size_t{p[1]} << 8) | (std::size_t{p[2]} << 16);
}

// Appends the records of the stretches in [from, to) that differ from the reference.
void encodeSpan(const std::uint8_t* bytes, const std::uint8_t* ref, std::size_t from,
                std::size_t to, StateDelta& out) {
    std::size_t i = from;
    while (i < to) {
        // Skip equal bytes 32, then 8 at a time where possible.
        while (i + 32 <= to &&
               ((word(bytes + i) ^ word(ref + i)) | (word(bytes + i + 8) ^ word(ref + i + 8)) |
                (word(bytes + i + 16) ^ word(ref + i + 16)) |
                (word(bytes + i + 24) ^ word(ref + i + 24))) == 0) {
            i += 32;
        }
        while (i + 8 <= to && word(bytes + i) == word(ref + i)) i += 8;
        while (i < to && bytes[i] == ref[i]) ++i;
        if (i >= to) break;
        const std::size_t start = i;
        // The stretch ends before the first kMinGap equal bytes: while eight bytes from `end` are
        // not all equal, it goes on to the last of them that differs.
        static_assert(kMinGap == 8);
        std::size_t end = i + 1;
        while (end + 8 <= to) {
            const std::uint64_t differs = word(bytes + end) ^ word(ref + end);
            if (differs == 0) break;
            end += static_cast<std::size_t>(std::bit_width(differs) + 7) / 8;
        }
        if (end + 8 > to) {
            for (std::size_t k = end; k < to; ++k) {
                if (bytes[k] != ref[k]) end = k + 1;
            }
        }
        put24(out, start);
        put24(out, end - start);
        out.insert(out.end(), bytes + start, bytes + end);
        i = end;
    }
}

}  // namespace

std::vector<std::uint8_t> stateBytes(const sim::GameState& state) {
    std::vector<std::uint8_t> bytes(kSize);
    std::memcpy(bytes.data(), static_cast<const void*>(&state), kSize);
    return bytes;
}

// Records of (offset, length, bytes) for every stretch of the used bytes that differs from the
// reference. The unused ends of the lists are left out: decoding leaves the reference's bytes
// there, which nothing reads.
StateDelta encodeState(const sim::GameState& state, const std::vector<std::uint8_t>& reference) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(static_cast<const void*>(&state));
    // Built in a buffer kept between calls, then copied once into a delta of its exact size.
    thread_local StateDelta out;
    out.clear();
    for (const sim::StateSpan& span : sim::usedSpans(state)) {
        encodeSpan(bytes, reference.data(), span.begin, span.end, out);
    }
    return StateDelta(out.begin(), out.end());
}

void decodeState(const StateDelta& delta, const std::vector<std::uint8_t>& reference,
                 sim::GameState& out) {
    auto* bytes = static_cast<std::uint8_t*>(static_cast<void*>(&out));
    std::memcpy(bytes, reference.data(), kSize);
    std::size_t i = 0;
    while (i + 6 <= delta.size()) {
        const std::size_t offset = get24(&delta[i]);
        const std::size_t length = get24(&delta[i + 3]);
        i += 6;
        std::memcpy(bytes + offset, &delta[i], length);
        i += length;
    }
}

}  // namespace app

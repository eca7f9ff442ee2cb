#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "sim/game_state.h"

namespace app {

// The DOS game's data segment as a trace records it after every step: the bytes, and where the
// game kept the variables that the port's GameState mirrors.
inline constexpr std::size_t kSegmentSize = 38880;
using Segment = std::vector<std::uint8_t>;

namespace ds {
// The record sizes of the DOS game's tables, as the GameState's records lay them out.
inline constexpr std::size_t kObjectSize = sim::ObjectRecord::kSize;
inline constexpr std::size_t kActorSize = sim::ActorRecord::kSize;
inline constexpr std::size_t kLiftSize = sim::LiftRecord::kSize;

inline constexpr std::size_t kCheckpoint = 1488;  // x word, y word, room, armed
inline constexpr std::size_t kTune = 1496;
inline constexpr std::size_t kPaletteTarget = 8360;  // 48 bytes
inline constexpr std::size_t kPaletteCurrent = 8408;
inline constexpr std::size_t kBackCacheAddress = 8460;   // word: where the back page's cells are
inline constexpr std::size_t kFrontCacheAddress = 8462;  // word: the shown page's
inline constexpr std::size_t kInput = 8466;              // presses, armed bits
inline constexpr std::size_t kScore = 22768;
inline constexpr std::size_t kRedrawScore = 22769;
inline constexpr std::size_t kRng = 22776;
inline constexpr std::size_t kFirstActor = 22779;   // word: address of an actor record
inline constexpr std::size_t kCurrentLift = 22781;  // word: address of a lift record
inline constexpr std::size_t kRedrawLift = 22783;
inline constexpr std::size_t kChandelierSpeed = 23182;
inline constexpr std::size_t kCarried = 23184;  // x word, y word, frame
inline constexpr std::size_t kMover = 23189;    // frame, count, x word, y word
inline constexpr std::size_t kThrow = 23195;    // x, y, vy words
inline constexpr std::size_t kVy = 23201;
inline constexpr std::size_t kFrameCounter = 23203;
inline constexpr std::size_t kOnGround = 23204;
inline constexpr std::size_t kBatted = 23207;  // word: address of a pool2 record
inline constexpr std::size_t kX = 23209;
inline constexpr std::size_t kY = 23211;
inline constexpr std::size_t kPframe = 23213;
inline constexpr std::size_t kPstate = 23214;
inline constexpr std::size_t kPcount = 23215;
inline constexpr std::size_t kEnergy = 23216;
inline constexpr std::size_t kDying = 23217;      // 2 bytes
inline constexpr std::size_t kInventory = 23221;  // 3 words: object record addresses
inline constexpr std::size_t kFollower = 23261;   // x8, y
inline constexpr std::size_t kActors = 23375;
inline constexpr std::size_t kPool2 = 23501;
inline constexpr std::size_t kPool2End =
    kPool2 + std::tuple_size_v<decltype(sim::GameState::pool2)> * kActorSize;
inline constexpr std::size_t kLifts = 23653;
inline constexpr std::size_t kIdleAnim = 23826;
inline constexpr std::size_t kRoom = 23828;
inline constexpr std::size_t kLives = 23830;
inline constexpr std::size_t kMessageOpen = 25504;
inline constexpr std::size_t kFlags = 25507;  // 256 bytes
inline constexpr std::size_t kComparedFlags = 22;
inline constexpr std::size_t kObjects = 27297;
inline constexpr std::size_t kSharedIp = 30492;
inline constexpr std::size_t kEntities = 37085;  // 15 bytes each
inline constexpr std::size_t kEntitySize = 15;
// Inside an entity record: the room byte, the thread's instruction, the graphic list, then the six
// run-state bytes (wait, -, loop count, loop start word, variable).
inline constexpr std::size_t kEntityRoom = 0;
inline constexpr std::size_t kEntityIp = 3;
inline constexpr std::size_t kEntityGfx = 7;
inline constexpr std::size_t kEntityWait = 9;
inline constexpr std::size_t kEntityLoopCount = 11;
inline constexpr std::size_t kEntityLoopStart = 12;
inline constexpr std::size_t kEntityVar = 14;
inline constexpr std::size_t kCacheRowBytes = 80;  // 40 cells of one word
inline constexpr std::size_t kCachePageBytes = 20 * kCacheRowBytes;
inline constexpr std::uint16_t kEmptySlot = 0xFFFF;
}  // namespace ds

// Reads words and bytes of a segment; a read past its end gives 0 and is remembered, so that a
// whole table can be read and the first fault reported once.
class SegmentReader {
  public:
    explicit SegmentReader(const Segment& bytes) : bytes_(bytes) {}
    std::uint8_t byte(std::size_t address) {
        if (!inside(address, 1)) return 0;
        return bytes_[address];
    }
    std::uint16_t word(std::size_t address) {
        if (!inside(address, 2)) return 0;
        return static_cast<std::uint16_t>(bytes_[address] | (bytes_[address + 1] << 8));
    }
    // The first address read beyond the segment, as the error text; empty when all were inside.
    const std::string& fault() const { return fault_; }

  private:
    bool inside(std::size_t address, std::size_t width);

    const Segment& bytes_;
    std::string fault_;
};

}  // namespace app

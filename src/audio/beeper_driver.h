#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "audio/driver_memory.h"

namespace audio {

// One channel record of the PC-speaker driver (18 bytes in the image; the unused bytes +8, +0x0E
// and +0x10 are left out).
struct BeeperChannel {
    std::uint16_t position = 0;
    std::int32_t wait = 0;
    std::uint16_t loopPoint = 0;
    std::uint8_t note = 0;
    std::uint8_t active = 0;
    std::uint8_t sounding = 0;
    std::uint16_t instrument = 0;  // address of the instrument record
    std::uint16_t divisor = 0;     // PIT divisor of the note
    std::uint8_t countdown = 0;    // ticks the note still sounds
};

struct BeeperVariables {
    std::uint16_t timerDivisor = 0;
    std::uint8_t requestedTune = 0;
    std::uint8_t currentTune = 0;
    bool stop = false;
    std::uint8_t tempo1 = 0;
    std::uint8_t tempo2 = 0;
    std::uint32_t increment = 0;
    std::uint32_t accumulator = 0;
    std::uint16_t lastDivisor = 0;  // last divisor sent to the speaker timer
    std::uint8_t roundRobin = 0;
};

// What the driver last wrote to the PC's speaker ports.
struct SpeakerPorts {
    std::uint8_t port61 = 0;      // bit 0 timer gate, bit 1 speaker data
    std::uint16_t divisor = 0;    // timer channel 2, through port 0x42
    bool expectHighByte = false;  // the port's low/high flip-flop
};

// A model of the DOS PC-speaker driver's timer tick over its memory image. Up to four channels
// share the one speaker, a tick each in turn.
class BeeperDriver {
  public:
    using WriteHook = std::function<void(std::uint8_t port, std::uint8_t value)>;
    static constexpr std::size_t kMinImageSize = 1780;
    static constexpr int kChannels = 4;

    bool loadImage(const std::vector<std::uint8_t>& image);
    bool loaded() const { return !memory_.empty(); }

    void setTimerDivisor(std::uint16_t divisor);  // driver command 2
    void requestTune(std::uint8_t tune);          // driver command 4
    void requestStop();                           // driver command 7
    void tick();                                  // driver command 3
    void silence();
    void clearActiveFlags();  // what driver command 0 does to the channels
    void setWriteHook(WriteHook hook) { hook_ = std::move(hook); }

    const BeeperVariables& variables() const { return vars_; }
    const BeeperChannel& channel(int index) const { return channels_[index]; }
    const SpeakerPorts& ports() const { return ports_; }

  private:
    void startRequestedTune();
    void updateChannel(BeeperChannel& ch);
    bool runCommand(BeeperChannel& ch, std::uint8_t command, std::uint16_t& cursor);
    void endChannel(BeeperChannel& ch);
    void playKey(BeeperChannel& ch, std::uint8_t key);
    void speakerOutput();
    void writePort(std::uint8_t port, std::uint8_t value);
    std::uint8_t instrumentByte(const BeeperChannel& ch, int index) const;

    DriverMemory memory_;
    BeeperVariables vars_;
    std::array<BeeperChannel, kChannels> channels_{};
    SpeakerPorts ports_;
    WriteHook hook_;
};

}  // namespace audio

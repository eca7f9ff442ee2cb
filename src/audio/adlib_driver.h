#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "audio/driver_memory.h"

namespace audio {

// One channel record of the AdLib driver, the image's 22 bytes as typed fields in their order.
struct AdlibChannel {
    std::uint16_t position = 0;   // address of the next event
    std::int32_t wait = 0;        // music ticks until the next event
    std::uint16_t loopPoint = 0;  // address
    std::uint8_t oplChannel = 0;
    std::uint8_t note = 0;
    std::uint8_t active = 0;
    std::uint8_t keyRegister = 0;  // last value written to 0xB0 + channel; bit 5 is key on
    std::uint8_t firstOperator = 0;
    std::uint8_t secondOperator = 0;
    std::uint16_t instrument = 0;  // address of the instrument record
    std::uint8_t instrumentNumber = 0;
    std::uint8_t volume = 0;
    std::uint8_t unused = 0;
    std::uint8_t drumMode = 0;
    std::uint8_t bendRange = 0;
    std::uint8_t bend = 0;  // 0x40 is the centre
};

// The driver variables at 0x10D7..0x10EC, taken from the image at load and kept here.
struct AdlibVariables {
    std::uint16_t timerDivisor = 0;
    std::uint16_t masterVolume = 0;
    std::uint16_t channelCount = 0;
    std::uint8_t requestedTune = 0;
    std::uint8_t currentTune = 0;
    bool stop = false;
    std::uint8_t tempo1 = 0;
    std::uint8_t tempo2 = 0;
    std::uint32_t increment = 0;    // 16.16 music ticks per driver tick
    std::uint32_t accumulator = 0;  // 16.16
    std::uint8_t lastSemitone = 0;
};

// A model of the DOS AdLib driver's timer tick, working on the bytes of its memory image. It turns
// tune requests into OPL2 register writes, which reach the write hook unless the register shadow
// already holds the value.
class AdlibDriver {
  public:
    using WriteHook = std::function<void(std::uint8_t reg, std::uint8_t value)>;
    static constexpr std::size_t kMinImageSize = 4726;
    static constexpr int kChannels = 16;

    // Checks and takes the image; a refused image leaves the model as it was.
    bool loadImage(const std::vector<std::uint8_t>& image);
    bool loaded() const { return !memory_.empty(); }

    void setTimerDivisor(std::uint16_t divisor);  // driver command 2
    void requestTune(std::uint8_t tune);          // driver command 4
    void requestStop();                           // driver command 7
    void tick();                                  // driver command 3, the timer tick
    void silence();                               // every channel off, no tune
    void setWriteHook(WriteHook hook) { hook_ = std::move(hook); }

    const AdlibVariables& variables() const { return vars_; }
    const AdlibChannel& channel(int index) const { return channels_[index]; }
    const DriverMemory& memory() const { return memory_; }

  private:
    void startRequestedTune();
    void updateChannel(AdlibChannel& ch);
    bool runCommand(AdlibChannel& ch, std::uint8_t command, std::uint16_t& cursor);
    void keyOff(AdlibChannel& ch);
    void playNote(AdlibChannel& ch, std::uint8_t note);
    void keyOn(AdlibChannel& ch, std::uint8_t key);
    std::uint16_t frequency(AdlibChannel& ch, std::uint8_t key);
    void setVolume(AdlibChannel& ch, std::uint8_t velocity);
    void selectInstrument(AdlibChannel& ch, std::uint8_t number);
    void loadInstrument(const AdlibChannel& ch);
    std::uint8_t instrumentByte(const AdlibChannel& ch, int index) const;
    void writeRegister(std::uint8_t reg, std::uint8_t value);
    void recomputeIncrement();

    DriverMemory memory_;
    AdlibVariables vars_;
    std::array<AdlibChannel, kChannels> channels_{};
    WriteHook hook_;
};

}  // namespace audio

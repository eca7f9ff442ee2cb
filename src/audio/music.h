#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "audio/adlib_driver.h"
#include "audio/beeper_driver.h"

namespace audio {

// The game's music: both DOS driver models, the OPL2 chip and the PC-speaker model, rendered as
// mono 16-bit samples at the output rate with the active driver ticked at 70.086 Hz.
class Music {
  public:
    // The emulated OPL2, behind the few operations the music needs of it, so that another
    // emulator can take its place.
    class Chip {
      public:
        enum class Core {
            kNukedOpl3,   // Nuked OPL3 in its OPL2 mode: cycle-accurate
            kMameYm3812,  // MAME's YM3812: an order of magnitude faster
        };
        explicit Chip(Core core);
        ~Chip();
        Chip(const Chip&) = delete;
        Chip& operator=(const Chip&) = delete;

        void reset();
        void writeAddress(std::uint8_t reg) { address_ = reg; }
        void writeData(std::uint8_t value);
        // Samples per second at which the core's pitch is true.
        double sampleRate() const { return rate_; }
        int generate();  // one sample
        Core core() const { return core_; }

      private:
        struct Emulator;
        std::unique_ptr<Emulator> emulator_;
        Core core_;
        double rate_;
        std::uint8_t address_ = 0;
    };

    // Nuked OPL3 is the chip as it sounds: MAME's older YM3812 core swings its vibrato lopsided
    // (a held A4 averages 439.12 Hz there), so voices drift against each other by a few cents.
    // Nuked still renders the music at some 45 times real time on one core of the target
    // machines, headroom enough for the audio callback; MAME stays for the tools that want speed.
    static constexpr Chip::Core kDefaultCore = Chip::Core::kNukedOpl3;
    static constexpr double kTickRate = 70.086;
    enum Driver : int { kAdlib = 0, kSpeaker = 1 };

    explicit Music(int outputRate, Chip::Core core = kDefaultCore);
    Music(const Music&) = delete;
    Music& operator=(const Music&) = delete;

    // Either image may be empty (skipped silently). True when at least one loaded.
    bool load(std::vector<std::uint8_t> adlibImage, std::vector<std::uint8_t> beeperImage);
    void selectDriver(int driver);
    void playTune(std::uint8_t tune, bool adlibOnly);
    void extraTick(bool adlibOnly);
    // Adds count samples of music, each times the gain, into the buffer, clamped to 16 bits.
    void mix(std::int16_t* samples, int count, float gain);
    void tick();  // one timer tick of the active driver

    bool anyLoaded() const { return adlibLoaded_ || beeperLoaded_; }
    int activeDriver() const { return active_; }
    std::uint8_t rememberedTune() const { return rememberedTune_; }
    AdlibDriver& adlib() { return adlib_; }
    BeeperDriver& beeper() { return beeper_; }
    const Chip& chip() const { return *chip_; }

  private:
    int adlibSample();
    int speakerSample();

    AdlibDriver adlib_;
    BeeperDriver beeper_;
    std::unique_ptr<Chip> chip_;
    bool adlibLoaded_ = false;
    bool beeperLoaded_ = false;
    int active_ = kAdlib;
    std::uint8_t rememberedTune_ = 0;
    double outputRate_;
    double samplesUntilTick_;
    double resamplePosition_ = 0.0;
    int previousChipSample_ = 0;
    int currentChipSample_ = 0;
    double speakerPhase_ = 0.0;
    double speakerLevel_ = 0.0;
};

}  // namespace audio

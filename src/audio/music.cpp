/*
 * Mixes the game's music into a sample buffer. load brings up two drivers, both at kTimerDivisor:
 * the AdLib driver, which writes the Chip through its hook, and the speaker driver. Only one of
 * them is active at a time. mix counts samples down to each driver tick and adds the active
 * driver's output: either chip samples, resampled, or a square wave rebuilt from the speaker
 * ports.
 */
#include "audio/music.h"

#include <algorithm>
#include <cmath>

namespace audio {

namespace {

// The speaker driver's numbers for the game's tunes 0..9.
constexpr std::uint8_t kBeeperTuneMap[10] = {0, 3, 3, 6, 4, 7, 3, 1, 5, 2};
constexpr std::uint16_t kTimerDivisor = 16976;
constexpr double kPitClock = 1193182.0;
constexpr int kSpeakerSubSamples = 16;
constexpr double kSpeakerAmplitude = 4000.0;
constexpr double kSpeakerSmoothing = 0.6;

}  // namespace

Music::Music(int outputRate, Chip::Core core)
    : chip_(std::make_unique<Chip>(core)),
      outputRate_(outputRate > 0 ? outputRate : 48000),
      samplesUntilTick_(outputRate_ / kTickRate) {}

bool Music::load(std::vector<std::uint8_t> adlibImage, std::vector<std::uint8_t> beeperImage) {
    // An empty or rejected image leaves its flag false, and mix then gives nothing from that
    // driver.
    if (!adlibImage.empty() && adlib_.loadImage(adlibImage)) {
        adlib_.setWriteHook([chip = chip_.get()](std::uint8_t reg, std::uint8_t value) {
            chip->writeAddress(reg);
            chip->writeData(value);
        });
        adlib_.setTimerDivisor(kTimerDivisor);
        adlibLoaded_ = true;
    }
    if (!beeperImage.empty() && beeper_.loadImage(beeperImage)) {
        beeper_.clearActiveFlags();
        beeper_.setTimerDivisor(kTimerDivisor);
        beeperLoaded_ = true;
    }
    return anyLoaded();
}

void Music::tick() {
    if (active_ == kAdlib) {
        adlib_.tick();
    } else {
        beeper_.tick();
    }
}

// The tune is remembered so selectDriver can restart it. The speaker driver is sent only game
// tunes 0 to 9, renumbered through kBeeperTuneMap.
void Music::playTune(std::uint8_t tune, bool adlibOnly) {
    if (!adlibOnly) rememberedTune_ = tune;
    if (active_ == kAdlib) {
        adlib_.requestTune(tune);
    } else if (!adlibOnly && tune < 10) {
        beeper_.requestTune(kBeeperTuneMap[tune]);
    }
}

void Music::extraTick(bool adlibOnly) {
    if (active_ == kAdlib || !adlibOnly) tick();
}

void Music::selectDriver(int driver) {
    const int wanted = driver == kAdlib ? kAdlib : kSpeaker;
    if (wanted == active_) return;
    if (active_ == kAdlib) {
        adlib_.silence();
    } else {
        beeper_.silence();
    }
    active_ = wanted;
    if (rememberedTune_ != 0) playTune(rememberedTune_, false);
}

void Music::mix(std::int16_t* samples, int count, float gain) {
    if (!anyLoaded()) return;
    if (!std::isfinite(gain)) gain = 0.0f;
    const double tickInterval = outputRate_ / kTickRate;
    for (int i = 0; i < count; ++i) {
        // The counter keeps its fraction, so ticks hold their mean rate whatever the chunk sizes.
        samplesUntilTick_ -= 1.0;
        if (samplesUntilTick_ <= 0.0) {
            tick();
            samplesUntilTick_ += tickInterval;
        }
        int v = 0;
        if (active_ == kAdlib) {
            if (adlibLoaded_) v = adlibSample();
        } else if (beeperLoaded_) {
            v = speakerSample();
        }
        const float mixed = static_cast<float>(samples[i]) + static_cast<float>(v) * gain;
        samples[i] = static_cast<std::int16_t>(std::clamp(mixed, -32768.0f, 32767.0f));
    }
}

// Linear interpolation between the last two chip samples; each output sample moves
// resamplePosition_ on by chip rate over output rate.
int Music::adlibSample() {
    resamplePosition_ += chip_->sampleRate() / outputRate_;
    while (resamplePosition_ >= 1.0) {
        resamplePosition_ -= 1.0;
        previousChipSample_ = currentChipSample_;
        currentChipSample_ = chip_->generate();
    }
    return static_cast<int>(previousChipSample_ +
                            (currentChipSample_ - previousChipSample_) * resamplePosition_);
}

// With the gate and data bits set, 16 sub-steps average a square wave whose period is the divisor,
// with 0 counting as 65536. At 48000 Hz each sub-step is about 1.55 PIT clocks, and the average
// gives a level within ±4000. Otherwise the target is 0. Each sample moves 60% of the way to the
// target.
int Music::speakerSample() {
    const SpeakerPorts& ports = beeper_.ports();
    double target = 0.0;
    if ((ports.port61 & 0x03) == 0x03) {
        const double period = ports.divisor == 0 ? 65536.0 : ports.divisor;
        const double step = kPitClock / outputRate_ / kSpeakerSubSamples;
        int sum = 0;
        for (int k = 0; k < kSpeakerSubSamples; ++k) {
            speakerPhase_ += step;
            if (speakerPhase_ >= period) {
                speakerPhase_ -= std::trunc(speakerPhase_ / period) * period;
            }
            sum += speakerPhase_ < period * 0.5 ? 1 : -1;
        }
        target = sum * (1.0 / kSpeakerSubSamples) * kSpeakerAmplitude;
    }
    speakerLevel_ += (target - speakerLevel_) * kSpeakerSmoothing;
    return static_cast<int>(speakerLevel_);
}

}  // namespace audio

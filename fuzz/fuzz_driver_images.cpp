// The two sound-driver models on any bytes: the bytes as an image of each driver (mostly
// refused), then the same bytes with the signature put in and padded to the smallest size, so
// that the models run on them: every tune request with ticks after it, a stop, a driver switch
// and the speaker rendered through Music. Nothing may crash, hang or read outside the 64 KiB.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "audio/adlib_driver.h"
#include "audio/beeper_driver.h"
#include "audio/music.h"

namespace {

constexpr char kSignature[] = "Sonoglyphics Generation 2";

// Every tune number is requested; a tick follows the ones up to one past the image's tune count
// (the others are refused at the next tick all alike, so ticking after each adds nothing).
template <class Driver>
void play(Driver& driver, const std::vector<std::uint8_t>& image, std::uint16_t tuneBaseAt) {
    if (!driver.loadImage(image)) __builtin_trap();
    int writes = 0;
    driver.setWriteHook([&writes](std::uint8_t, std::uint8_t) { ++writes; });
    driver.setTimerDivisor(16976);
    const std::uint16_t base =
        static_cast<std::uint16_t>(image[tuneBaseAt] | image[tuneBaseAt + 1] << 8);
    const int tunes = base < image.size() ? image[base] : 0;
    for (int tune = 0; tune < 256; ++tune) {
        driver.requestTune(static_cast<std::uint8_t>(tune));
        if (tune <= tunes + 1) driver.tick();
    }
    driver.requestStop();
    for (int i = 0; i < 8; ++i) driver.tick();
    driver.requestTune(1);
    driver.tick();
    driver.silence();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> raw(data, data + size);
    {
        audio::AdlibDriver adlib;
        audio::BeeperDriver beeper;
        if (adlib.loadImage(raw)) adlib.tick();
        if (beeper.loadImage(raw)) beeper.tick();
    }

    std::vector<std::uint8_t> image = raw;
    image.resize(std::clamp<std::size_t>(image.size(), audio::AdlibDriver::kMinImageSize, 65536));
    std::memcpy(image.data() + 10, kSignature, 25);
    audio::AdlibDriver adlib;
    play(adlib, image, 0x1270);
    audio::BeeperDriver beeper;
    play(beeper, image, 0x06EE);

    audio::Music music(48000, audio::Music::Chip::Core::kMameYm3812);
    if (!music.load(image, image)) __builtin_trap();
    music.selectDriver(audio::Music::kSpeaker);
    for (int tune = 0; tune < 12; ++tune) {
        music.playTune(static_cast<std::uint8_t>(tune), false);
        music.extraTick(false);
    }
    std::vector<std::int16_t> samples(4096);
    music.mix(samples.data(), static_cast<int>(samples.size()), 1.0f);
    music.selectDriver(audio::Music::kAdlib);
    music.mix(samples.data(), 256, 0.5f);
    return 0;
}

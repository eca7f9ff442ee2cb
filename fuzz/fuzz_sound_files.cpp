// Any bytes as a sound-effect file, through the mixer's loading: SDL's WAV decoder, the bounds on
// rate and length, and the conversion to 16-bit stereo at 48000 Hz. Nothing may crash, read out of
// bounds or take memory without bound (libFuzzer's malloc limit catches a runaway conversion), and
// a refused file leaves no sound behind.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio/sound_mixer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> file(data, data + size);
    audio::SoundMixer mixer;
    const bool loaded = mixer.loadSound("fuzz.wav", file);
    if (loaded != mixer.hasSound("fuzz.wav")) __builtin_trap();
    return 0;
}

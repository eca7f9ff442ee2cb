/*
 * Mixes sound effects and music into SDL's stereo 16-bit output. open starts the device with
 * audioCallback, which hands each buffer to mixInto. loadSound and loadSounds decode WAV data,
 * check its rate and length, convert it once to the device format and store it by name in sounds_;
 * play starts a voice on such a named sound. The game thread changes voices_, sounds_, the volumes
 * and the music pointer under DeviceLock, because the callback reads all of them while mixing.
 */
#include "audio/sound_mixer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "audio/audio_log.h"
#include "audio/music.h"

namespace audio {

namespace {

constexpr int kBufferFrames = 512;

// Whether decoded samples can be a sound effect of this game: the shipped ones last a quarter of
// a second at most, at 44100 or 48000 Hz. A rate or a length far outside that is a broken or
// hostile file, and converting it would cost memory without bound (a 40 KB file "at 1 Hz" would
// become 15 GB at the device rate). An empty text means it can.
std::string implausibleSound(const SDL_AudioSpec& format, Uint32 length) {
    char why[96];
    if (format.freq < SoundMixer::kMinSoundRate || format.freq > SoundMixer::kMaxSoundRate) {
        std::snprintf(why, sizeof why, "%d Hz is no rate for a sound effect (%d to %d Hz)",
                      format.freq, SoundMixer::kMinSoundRate, SoundMixer::kMaxSoundRate);
        return why;
    }
    // Bytes per frame: 16-bit stereo gives 2 * 2 = 4, so 48000 bytes at 48000 Hz are 12000 frames,
    // or 0.25 s. A frame size of zero counts as zero seconds rather than dividing by zero.
    const std::size_t frameBytes =
        static_cast<std::size_t>(SDL_AUDIO_BITSIZE(format.format)) / 8 * format.channels;
    const double seconds =
        frameBytes == 0 ? 0.0 : static_cast<double>(length / frameBytes) / format.freq;
    if (seconds > SoundMixer::kMaxSoundSeconds) {
        std::snprintf(why, sizeof why, "%.1f s is longer than the %.0f s a sound effect may last",
                      seconds, SoundMixer::kMaxSoundSeconds);
        return why;
    }
    return {};
}

// NaN would pass through std::clamp, so it is read as silence first.
float clampVolume(float v) {
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

SoundMixer::~SoundMixer() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
}

bool SoundMixer::open() {
    if (device_ != 0) return true;
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16LSB;
    want.channels = 2;
    want.samples = kBufferFrames;
    want.callback = &SoundMixer::audioCallback;
    want.userdata = this;
    // The buffers the callback needs are made before the device can call it.
    musicScratch_.reserve(kBufferFrames * 4);
    accumulator_.reserve(kBufferFrames * 8);
    // With no changes allowed, SDL itself converts to exactly the requested format, so format_
    // describes what the device received.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &format_, 0);
    if (id == 0) {
        logMessage(kError, "no sound: SDL_OpenAudioDevice: %s", SDL_GetError());
        return false;
    }
    device_ = id;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

bool SoundMixer::loadSound(const std::string& name, const std::vector<std::uint8_t>& wav) {
    SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
    SDL_AudioSpec wavFormat{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (rw == nullptr || SDL_LoadWAV_RW(rw, 1, &wavFormat, &data, &length) == nullptr) {
        logMessage(kError, "sound %s: %s", name.c_str(), SDL_GetError());
        return false;
    }
    if (const std::string why = implausibleSound(wavFormat, length); !why.empty()) {
        logMessage(kError, "sound %s: %s", name.c_str(), why.c_str());
        SDL_FreeWAV(data);
        return false;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_S16LSB,
                          2, kRate) < 0) {
        logMessage(kError, "sound %s: %s", name.c_str(), SDL_GetError());
        SDL_FreeWAV(data);
        return false;
    }
    // The converter works in place in a buffer of its own worst case; within the bounds above
    // that stays below this, which holds whatever SDL's multiplier turns out to be.
    const std::size_t bufferBytes = std::size_t{length} * std::size_t(std::max(cvt.len_mult, 1));
    // This is checked before the buffer is allocated, so a file that passed the duration test
    // still cannot ask for more than 64 MiB.
    if (bufferBytes > kMaxConversionBytes) {
        logMessage(kError, "sound %s: converting it would take %zu bytes, more than %zu",
                   name.c_str(), bufferBytes, kMaxConversionBytes);
        SDL_FreeWAV(data);
        return false;
    }
    // A file without samples decodes to no buffer at all: nothing to copy or convert.
    std::vector<std::uint8_t> bytes(bufferBytes);
    if (length > 0) std::memcpy(bytes.data(), data, length);
    SDL_FreeWAV(data);
    std::size_t converted = length;
    // When no conversion is needed, the copied bytes are already 16-bit stereo at kRate and are
    // used as they are.
    if (cvt.needed && length > 0) {
        cvt.buf = bytes.data();
        cvt.len = static_cast<int>(length);
        if (SDL_ConvertAudio(&cvt) != 0) {
            logMessage(kError, "sound %s: %s", name.c_str(), SDL_GetError());
            return false;
        }
        converted = static_cast<std::size_t>(cvt.len_cvt);
    }
    std::vector<std::int16_t> samples(converted / 2);
    // Samples are rebuilt from little-endian byte pairs, so the result does not depend on the
    // host's byte order; an odd trailing byte is dropped by converted / 2.
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    }
    // The lock keeps the callback from mixing from a vector while it is being replaced.
    const DeviceLock lock(device_);
    auto found = sounds_.find(name);
    if (found != sounds_.end()) {
        // Voices still playing the old samples go with them.
        const auto* old = &found->second;
        std::erase_if(voices_, [old](const Voice& v) { return v.samples == old; });
        found->second = std::move(samples);
    } else {
        // Map nodes stay in place when others are added, so the pointers that voices hold into
        // sounds_ stay valid.
        sounds_.emplace(name, std::move(samples));
    }
    return true;
}

void SoundMixer::loadSounds(const std::filesystem::path& dataRoot) {
    const std::filesystem::path audio = dataRoot / "assets" / "audio";
    if (auto bytes = readFile(audio / "Wobbert_jump.wav")) loadSound("Wobbert_jump.wav", *bytes);
    // Tries energy_01.wav through energy_20.wav; readFile logs a file it cannot read, which is
    // then skipped, and play with that name does nothing.
    for (int n = 1; n <= 20; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "energy_%02d.wav", n);
        if (auto bytes = readFile(audio / "energy" / name)) loadSound(name, *bytes);
    }
}

void SoundMixer::play(const std::string& name, float volume) {
    if (device_ == 0) return;
    const auto found = sounds_.find(name);
    if (found == sounds_.end()) return;
    // Volume becomes a fixed-point gain out of 256, so 0.5 gives 128.
    const Voice voice{&found->second, 0, static_cast<int>(clampVolume(volume) * 256.0f)};
    const DeviceLock lock(device_);
    // With every voice slot in use, the oldest voice, at the front, is dropped to make room.
    if (voices_.size() >= kMaxVoices) voices_.erase(voices_.begin());
    voices_.push_back(voice);
}

void SoundMixer::setVolumes(float sound, float music) {
    const DeviceLock lock(device_);
    soundVolume_ = clampVolume(sound);
    musicVolume_ = clampVolume(music);
}

void SoundMixer::attachMusic(Music* music) {
    const DeviceLock lock(device_);
    // Not owned; null detaches the music, so only effects are mixed.
    music_ = music;
}

void SoundMixer::audioCallback(void* mixer, Uint8* stream, int length) {
    // A stereo 16-bit frame is four bytes: a length of 2050 gives 512 frames, or 1024 samples, and
    // the 2 leftover bytes are zeroed.
    const int frames = std::max(length, 0) / 4;
    std::memset(stream + frames * 4, 0, static_cast<std::size_t>(std::max(length, 0) - frames * 4));
    static_cast<SoundMixer*>(mixer)->mixInto(reinterpret_cast<std::int16_t*>(stream), frames * 2);
}

void SoundMixer::mixInto(std::int16_t* out, int samples) {
    const int n = std::max(samples, 0) / 2 * 2;
    const int frames = n / 2;
    accumulator_.assign(static_cast<std::size_t>(n), 0);
    if (music_ != nullptr) {
        musicScratch_.assign(static_cast<std::size_t>(frames), 0);
        music_->mix(musicScratch_.data(), frames, musicVolume_);
        // Each mono music sample goes to both channels of its frame.
        for (int i = 0; i < n; ++i) accumulator_[i] = musicScratch_[i / 2];
    }
    for (Voice& voice : voices_) {
        const std::size_t length = voice.samples->size();
        if (voice.position >= length) continue;
        const std::size_t m = std::min(length - voice.position, static_cast<std::size_t>(n));
        // Voice volume and mixer volume combine: 128 at a sound volume of 0.5 gives 64, so a
        // sample of 1000 adds 250.
        const int gain = static_cast<int>(static_cast<float>(voice.volume) * soundVolume_);
        const std::int16_t* source = voice.samples->data() + voice.position;
        // Summed in 32 bits, so many loud voices cannot wrap before the clamp below; a voice with
        // fewer samples left than the buffer covers only its first m samples.
        for (std::size_t i = 0; i < m; ++i) accumulator_[i] += (source[i] * gain) >> 8;
        voice.position += m;
    }
    // Finished voices are removed only after mixing, so each one still plays its last samples.
    std::erase_if(voices_, [](const Voice& v) { return v.position >= v.samples->size(); });
    for (int i = 0; i < n; ++i) {
        out[i] = static_cast<std::int16_t>(std::clamp(accumulator_[i], -32768, 32767));
    }
}

}  // namespace audio

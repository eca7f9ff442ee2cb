#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace audio {

class Music;

// Holds an audio device's lock for a scope; nothing for no device (0).
class DeviceLock {
  public:
    explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) {
        if (device_ != 0) SDL_LockAudioDevice(device_);
    }
    ~DeviceLock() {
        if (device_ != 0) SDL_UnlockAudioDevice(device_);
    }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

  private:
    SDL_AudioDeviceID device_;
};

// The audio output: the SDL device, the sound effects converted to the device format once at
// load, up to 24 playing voices, and the music, mixed in SDL's audio callback. Every change the
// game thread makes to what the callback reads is made with the device locked.
class SoundMixer {
  public:
    static constexpr int kRate = 48000;
    static constexpr std::size_t kMaxVoices = 24;
    // What a sound effect may be: the shipped ones last at most a quarter of a second at 44100
    // or 48000 Hz. Others are refused with one line at load, and play nothing.
    static constexpr int kMinSoundRate = 4000;
    static constexpr int kMaxSoundRate = 192000;
    static constexpr double kMaxSoundSeconds = 10.0;
    // The largest buffer a sound's conversion may take (10 s of 8-channel 32-bit samples at
    // 192000 Hz, the most the bounds above let through, fit in it).
    static constexpr std::size_t kMaxConversionBytes = std::size_t{64} << 20;

    struct Voice {
        const std::vector<std::int16_t>* samples = nullptr;  // interleaved stereo
        std::size_t position = 0;                            // counts both channels' samples
        int volume = 256;                                    // 0..256
    };

    SoundMixer() = default;
    ~SoundMixer();
    SoundMixer(const SoundMixer&) = delete;
    SoundMixer& operator=(const SoundMixer&) = delete;

    bool open();
    bool isOpen() const { return device_ != 0; }
    SDL_AudioDeviceID device() const { return device_; }
    const SDL_AudioSpec& deviceFormat() const { return format_; }

    bool loadSound(const std::string& name, const std::vector<std::uint8_t>& wav);
    void loadSounds(const std::filesystem::path& dataRoot);
    void play(const std::string& name, float volume);
    void setVolumes(float sound, float music);
    void attachMusic(Music* music);

    // SDL's audio callback; user data is the mixer. Also called directly by tests.
    static void audioCallback(void* mixer, Uint8* stream, int length);
    void mixInto(std::int16_t* out, int samples);

    const std::vector<Voice>& voices() const { return voices_; }
    float soundVolume() const { return soundVolume_; }
    float musicVolume() const { return musicVolume_; }
    bool hasSound(const std::string& name) const { return sounds_.count(name) != 0; }

  private:
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec format_{};
    std::map<std::string, std::vector<std::int16_t>> sounds_;
    std::vector<Voice> voices_;
    Music* music_ = nullptr;
    float soundVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
    std::vector<std::int16_t> musicScratch_;
    std::vector<std::int32_t> accumulator_;
};

}  // namespace audio

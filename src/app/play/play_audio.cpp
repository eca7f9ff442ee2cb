/*
 * Brings up SDL audio, the sound mixer and the music driver models, then turns each frame's game
 * requests into mixer calls. The constructor works in order: it starts the audio subsystem, opens
 * the mixer's device, loads the sounds, and attaches the music to the mixer only when it loads the
 * driver images. Music calls run under the device lock, while sound plays go straight to the
 * mixer.
 */
#include "app/play/play_audio.h"

#include <SDL.h>

#include <cstdio>
#include <optional>

#include "audio/audio_tools.h"
#include "base/asset_store.h"
#include "base/log.h"

namespace app {

namespace {

constexpr int kOutputRate = 48000;

// A missing image is empty bytes (the reader has said so); an empty file is named too.
base::Bytes driverImage(const std::filesystem::path& audio, const char* name) {
    std::optional<base::Bytes> bytes = base::readFile(audio / name);
    if (!bytes) return {};
    audio::isEmptyDriverImage(*bytes, name);
    return std::move(*bytes);
}

}  // namespace

PlayAudio::PlayAudio(const std::filesystem::path& dataRoot) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        audioUp_ = true;
    } else {
        base::logMessage(base::kError, "no sound: %s", SDL_GetError());
    }
    // Both objects are made even when the subsystem failed, so deliver, setVolumes and deviceOpen
    // always have something to call.
    music_ = std::make_unique<audio::Music>(kOutputRate);
    mixer_ = std::make_unique<audio::SoundMixer>();
    if (!audioUp_ || !mixer_->open()) return;
    mixer_->loadSounds(dataRoot);
    const std::filesystem::path audio = dataRoot / "assets" / "audio";
    // The music is attached only when load reports success.
    if (music_->load(driverImage(audio, "adlib.dat"), driverImage(audio, "beeper.dat"))) {
        mixer_->attachMusic(music_.get());
        musicAttached_ = true;
    }
}

PlayAudio::~PlayAudio() {
    mixer_.reset();
    music_.reset();
    if (audioUp_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void PlayAudio::deliver(const std::vector<MusicRequest>& music,
                        const std::vector<gfx::SoundRequest>& sounds) {
    if (!music.empty() && music_->anyLoaded()) {
        // One lock covers the whole batch, so the callbacks see all of this frame's tunes and
        // ticks together.
        const audio::DeviceLock lock(mixer_->device());
        for (const MusicRequest& request : music) {
            if (request.kind == kExtraTick) {
                music_->extraTick(request.adlibOnly);
            } else {
                music_->playTune(request.tune, request.adlibOnly);
            }
        }
    }
    for (const gfx::SoundRequest& request : sounds) {
        if (request.kind == gfx::kJumpSound) {
            mixer_->play("Wobbert_jump.wav", 1.0f);
        } else {
            char name[32];
            // For example, level 7 gives "energy_07.wav". snprintf truncates to the 32-byte
            // buffer.
            std::snprintf(name, sizeof name, "energy_%02d.wav", request.level);
            mixer_->play(name, 0.5f);
        }
    }
}

void PlayAudio::setVolumes(float sound, float music) {
    mixer_->setVolumes(sound, music);
}

void PlayAudio::selectDriver(int driver) {
    const audio::DeviceLock lock(mixer_->device());
    music_->selectDriver(driver);
}

}  // namespace app

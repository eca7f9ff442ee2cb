#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "app/play/music_request.h"
#include "audio/music.h"
#include "audio/sound_mixer.h"
#include "gfx/sound_request.h"

namespace app {

// The sound of the play mode: the audio device with its mixer, the music driver models, and the
// once-per-frame delivery of the requests the game made. Without an audio device the game goes on
// silently; only the failing part logs a line.
class PlayAudio {
  public:
    explicit PlayAudio(const std::filesystem::path& dataRoot);
    ~PlayAudio();
    PlayAudio(const PlayAudio&) = delete;
    PlayAudio& operator=(const PlayAudio&) = delete;

    // The requests of one frame's steps, in the order the steps made them.
    void deliver(const std::vector<MusicRequest>& music,
                 const std::vector<gfx::SoundRequest>& sounds);
    // For the settings: both take effect with the device locked.
    void setVolumes(float sound, float music);
    void selectDriver(int driver);

    bool deviceOpen() const { return mixer_->isOpen(); }
    bool musicAttached() const { return musicAttached_; }

  private:
    bool audioUp_ = false;
    bool musicAttached_ = false;
    // The mixer goes first at shutdown: closing the device ends the callbacks that read the music.
    std::unique_ptr<audio::Music> music_;
    std::unique_ptr<audio::SoundMixer> mixer_;
};

}  // namespace app

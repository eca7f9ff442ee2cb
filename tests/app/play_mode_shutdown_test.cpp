// The play mode's shutdown order, watched from inside the process: the audio device is closed
// before the window goes, so no callback still runs against a game that is half taken down.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "app/play/game_data.h"
#include "app/play/play_mode.h"
#include "support/test_support.h"

namespace {

// Sets environment variables for a scope and restores them.
class ScopedEnvironment {
  public:
    void set(const char* name, const std::string& value) {
        const char* old = std::getenv(name);
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) {
                setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                unsetenv(it->first.c_str());
            }
        }
    }

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

bool anyAudioDevicePlaying() {
    for (SDL_AudioDeviceID id = 1; id < 32; ++id) {
        if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING) return true;
    }
    return false;
}

// What the window's events saw of the audio device: whether it played when the window was first
// shown, and when the window was last hidden (on its way out: destroying a window hides it).
struct Seen {
    int shown = 0;
    int hidden = 0;
    bool playingWhenFirstShown = false;
    bool playingWhenLastHidden = false;
};

int watchWindow(void* data, SDL_Event* event) {
    auto* seen = static_cast<Seen*>(data);
    if (event->type != SDL_WINDOWEVENT) return 0;
    if (event->window.event == SDL_WINDOWEVENT_SHOWN) {
        if (seen->shown++ == 0) seen->playingWhenFirstShown = anyAudioDevicePlaying();
    } else if (event->window.event == SDL_WINDOWEVENT_HIDDEN) {
        ++seen->hidden;
        seen->playingWhenLastHidden = anyAudioDevicePlaying();
    }
    return 0;
}

TEST(PlayModeShutdown, TheAudioDeviceClosesBeforeTheWindow) {
    testing_support::TempDir tmp;
    ScopedEnvironment environment;
    environment.set("SDL_VIDEODRIVER", "dummy");
    environment.set("SDL_AUDIODRIVER", "dummy");
    environment.set("XDG_DATA_HOME", tmp.path().string());
    const std::filesystem::path root = testing_support::sourceDir() / "data";
    const std::optional<app::GameData> data = app::loadGameData(root);
    ASSERT_TRUE(data);

    Seen seen;
    // Kept by SDL from before its start until it shuts down at the end of the mode.
    SDL_AddEventWatch(&watchWindow, &seen);
    testing::internal::CaptureStderr();
    const int code = app::runGame(*data, root, 3, -1, true);
    const std::string err = testing::internal::GetCapturedStderr();
    SDL_DelEventWatch(&watchWindow, &seen);
    EXPECT_EQ(code, 0) << err;
    ASSERT_GE(seen.shown, 1) << err;
    ASSERT_GE(seen.hidden, 1) << err;
    EXPECT_TRUE(seen.playingWhenFirstShown) << "the sound opens before the window";
    EXPECT_FALSE(seen.playingWhenLastHidden) << "the window went while the sound still played";
}

}  // namespace

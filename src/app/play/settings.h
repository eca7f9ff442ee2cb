#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "app/play/input_mapper.h"

namespace app {

enum AudioMode : int { kAudioAdlib = 0, kAudioSpeaker = 1 };

inline constexpr int kMaxVolume = 10;

// The player's settings; a default record is what a missing settings file means.
struct Settings {
    bool fullscreen = true;
    int soundVolume = kMaxVolume;  // tenths of full volume, 0 to 10
    int musicVolume = kMaxVolume;
    bool crt = true;
    int audioMode = kAudioAdlib;
    bool rewind = true;  // Backspace takes play back; off, the game keeps the original's stakes
    KeyBindings keys = defaultKeyBindings();
    ButtonBindings buttons = defaultButtonBindings();
    bool operator==(const Settings&) const = default;
};

inline constexpr const char* kSettingsFormat = "wobbert-settings";
inline constexpr int kSettingsVersion = 1;
inline constexpr const char* kSettingsFileName = "settings.json";

// The settings file's key of an action: its display name in lower case, blanks as "_".
std::string actionKey(int action);
// Whether a controller button may be bound to the action (movement is fixed to the pad).
bool buttonBindable(int action);

// The file's text: sorted keys, one blank of indent per level; keys and buttons by SDL's names.
std::string formatSettings(const Settings& settings);

// Never fails: an unusable document (not JSON, not an object, another format or version) gives
// the defaults and "%s: not readable settings; using the defaults" with `name`. Volumes are
// clamped, bindings go through the binding rules (reserved keys refused, a taken key swaps), and an
// entry of the wrong kind keeps its default.
Settings parseSettings(std::string_view text, const std::string& name);

// The defaults, without a message, when the path is empty or no file is there.
Settings loadSettings(const std::filesystem::path& path);

// False without a message for an empty path. The old file stays whole when the write fails.
bool saveSettings(const std::filesystem::path& path, const Settings& settings);

}  // namespace app

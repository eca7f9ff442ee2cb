// Any bytes as the settings file: the defaults with one message, or settings within their ranges
// whose bindings obey the binding rules; written back, they read the same.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/play/settings.h"

namespace {

bool withinRules(const app::Settings& s) {
    if (s.soundVolume < 0 || s.soundVolume > app::kMaxVolume || s.musicVolume < 0 ||
        s.musicVolume > app::kMaxVolume) {
        return false;
    }
    if (s.audioMode != app::kAudioAdlib && s.audioMode != app::kAudioSpeaker) return false;
    for (int a = 0; a < app::kActionCount; ++a) {
        const int key = s.keys[a];
        if (key == 0 || key == 40 || key == 41 || key == 68 || key == 88) return false;
        if (std::count(s.keys.begin(), s.keys.end(), key) != 1) return false;
        const int button = s.buttons[a];
        if (button == -1) continue;
        if (!app::buttonBindable(a) || button == 6 || (button >= 11 && button <= 14)) return false;
        if (std::count(s.buttons.begin(), s.buttons.end(), button) != 1) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const app::Settings settings = app::parseSettings(text, "fuzz.json");
    if (!withinRules(settings)) std::abort();
    if (app::parseSettings(app::formatSettings(settings), "again") != settings) std::abort();
    return 0;
}

/*
 * Converts the player's Settings to and from the JSON settings file. formatSettings writes every
 * field, with keys and buttons stored by SDL's names under per-action keys from actionKey.
 * parseSettings starts from the defaults and overlays only entries of the right kind, passing
 * bindings through setKeyBinding and setButtonBinding. loadSettings and saveSettings wrap these
 * with the disk read and a whole-or-nothing replace.
 */
#include "app/play/settings.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

#include "base/asset_store.h"
#include "base/json_reader.h"
#include "base/log.h"
#include "base/replace_file.h"

namespace app {

namespace {

using nlohmann::json;

// A missing or non-boolean member leaves the default in place.
void readBool(const json& document, const char* key, bool& field) {
    const auto it = document.find(key);
    if (it != document.end() && it->is_boolean()) field = it->get<bool>();
}

void readVolume(const json& document, const char* key, int& field) {
    const json* value = base::findMember(document, key);
    if (value == nullptr) return;
    // Only whole numbers are taken, clamped: 15 becomes 10 and -3 becomes 0. A fraction leaves the
    // field as it was.
    if (const auto volume = base::readNumber(*value, base::JsonNumber::kWholeInt64)) {
        field = static_cast<int>(std::clamp<std::int64_t>(*volume, 0, kMaxVolume));
    }
}

// The text entry of an action in an object member, or nothing.
const json* nameEntry(const json& document, const char* member, int action) {
    const auto group = document.find(member);
    if (group == document.end() || !group->is_object()) return nullptr;
    // Entries are looked up by actionKey, the same key formatSettings writes.
    const auto entry = group->find(actionKey(action));
    if (entry == group->end() || !entry->is_string()) return nullptr;
    return &*entry;
}

// SDL reads a name up to its first NUL, so "U\0p" would be taken for "U": a name with a NUL in it
// is no name at all.
bool nameless(const std::string& name) {
    return name.empty() || name.find('\0') != std::string::npos;
}

int scancodeOf(const std::string& name) {
    if (nameless(name)) return 0;
    // SDL gives SDL_SCANCODE_UNKNOWN (0) for a name it does not know, so unknown and nameless
    // names both come back as 0.
    return static_cast<int>(SDL_GetScancodeFromName(name.c_str()));
}

int buttonOf(const std::string& name) {
    if (nameless(name)) return -1;
    // SDL gives SDL_CONTROLLER_BUTTON_INVALID (-1) for an unknown name, matching the -1 returned
    // for a nameless one.
    return static_cast<int>(SDL_GameControllerGetButtonFromString(name.c_str()));
}

std::string scancodeName(int scancode) {
    // Out of range gives "", which scancodeOf reads back as 0, so the default key returns on load.
    if (scancode <= 0 || scancode >= SDL_NUM_SCANCODES) return "";
    const char* name = SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
    return name != nullptr ? name : "";
}

std::string buttonText(int button) {
    // An unbound button (-1) writes "", which buttonOf reads back as -1, so an unbound button
    // stays unbound across a save and load.
    if (button < 0 || button >= SDL_CONTROLLER_BUTTON_MAX) return "";
    const char* name =
        SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(button));
    return name != nullptr ? name : "";
}

}  // namespace

std::string actionKey(int action) {
    std::string key = actionName(action);
    for (char& c : key) {
        // The cast to unsigned char keeps tolower defined for bytes above 127. Example: "Jump
        // High" becomes "jump_high".
        c = c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return key;
}

bool buttonBindable(int action) {
    return action != kMoveLeft && action != kMoveRight && action != kDown;
}

std::string formatSettings(const Settings& settings) {
    json keys = json::object();
    json buttons = json::object();
    for (int action = 0; action < kActionCount; ++action) {
        // Every action gets a keys entry; only bindable actions get a buttons entry.
        keys[actionKey(action)] = scancodeName(settings.keys[action]);
        if (buttonBindable(action))
            buttons[actionKey(action)] = buttonText(settings.buttons[action]);
    }
    const json document = {
        {"audio", settings.audioMode == kAudioSpeaker ? "speaker" : "adlib"},
        {"buttons", std::move(buttons)},
        {"crt", settings.crt},
        {"format", kSettingsFormat},
        {"fullscreen", settings.fullscreen},
        {"keys", std::move(keys)},
        {"music_volume", settings.musicVolume},
        {"rewind", settings.rewind},
        {"sound_volume", settings.soundVolume},
        {"version", kSettingsVersion},
    };
    // One blank of indent per level, and a final newline.
    return document.dump(1) + "\n";
}

Settings parseSettings(std::string_view text, const std::string& name) {
    Settings settings;
    const json document = base::parseJson(text).value_or(json());
    bool usable = document.is_object();
    if (usable) {
        const auto format = document.find("format");
        const json* version = base::findMember(document, "version");
        usable = format != document.end() && format->is_string() &&
                 format->get<std::string>() == kSettingsFormat && version != nullptr &&
                 base::readNumber(*version, base::JsonNumber::kWholeInt64) == kSettingsVersion;
    }
    if (!usable) {
        base::logMessage(base::kError, "%s: not readable settings; using the defaults",
                         name.c_str());
        return settings;
    }
    readBool(document, "fullscreen", settings.fullscreen);
    readVolume(document, "sound_volume", settings.soundVolume);
    readVolume(document, "music_volume", settings.musicVolume);
    readBool(document, "crt", settings.crt);
    readBool(document, "rewind", settings.rewind);  // files from before the rewind: on
    const auto audio = document.find("audio");
    // A missing audio member, or any text but "speaker", gives kAudioAdlib.
    settings.audioMode =
        audio != document.end() && audio->is_string() && audio->get<std::string>() == "speaker"
            ? kAudioSpeaker
            : kAudioAdlib;
    for (int action = 0; action < kActionCount; ++action) {
        if (const json* entry = nameEntry(document, "keys", action)) {
            const int scancode = scancodeOf(entry->get<std::string>());
            // An empty, NUL-bearing or unknown key name keeps the default key.
            if (scancode != 0) setKeyBinding(settings.keys, action, scancode);
        }
        if (!buttonBindable(action)) continue;
        if (const json* entry = nameEntry(document, "buttons", action)) {
            const int button = buttonOf(entry->get<std::string>());
            // Unlike keys, an empty or unknown button name clears the binding to -1.
            if (button == -1) {
                settings.buttons[action] = -1;
            } else {
                setButtonBinding(settings.buttons, action, button);
            }
        }
    }
    return settings;
}

Settings loadSettings(const std::filesystem::path& path) {
    std::error_code error;
    if (path.empty() || !std::filesystem::exists(path, error)) return Settings{};
    // A file that cannot be read is one failure with one message: this one, not the store's too.
    std::string text;
    // No size cap here; any read failure gives one message and the defaults.
    if (base::readDiskText(path, std::numeric_limits<std::uintmax_t>::max(), text) !=
        base::DiskRead::kRead) {
        base::logMessage(base::kError, "%s: not readable settings; using the defaults",
                         base::genericText(path).c_str());
        return Settings{};
    }
    return parseSettings(text, base::genericText(path));
}

bool saveSettings(const std::filesystem::path& path, const Settings& settings) {
    if (path.empty()) return false;
    // Old temporaries of this path are cleared before replaceFile makes a new one.
    base::sweepStaleTemporaries(path);
    return base::replaceFile(path, formatSettings(settings));
}

}  // namespace app

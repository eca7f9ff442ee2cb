// The settings file: its text, defaults, clamping, the binding rules on reading, failed writes.
#include "app/play/settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "app/play/user_folder.h"
#include "support/test_support.h"

namespace {

using app::Settings;
using testing_support::TempDir;

// Pairs the settings a parse produced with everything it wrote to stderr, so each test can check
// both the values and that reading was silent or gave exactly one line.
struct Parsed {
    Settings settings;
    std::string log;
};
// The name "settings.json" given here is the one the error lines quote, which is why the expected
// messages below start with it.
Parsed parse(const std::string& text) {
    testing::internal::CaptureStderr();
    Parsed parsed;
    parsed.settings = app::parseSettings(text, "settings.json");
    parsed.log = testing::internal::GetCapturedStderr();
    return parsed;
}

// A usable document with the given members added.
std::string document(const std::string& members) {
    // With no members this gives {"format":"wobbert-settings","version":1}, with no trailing
    // comma; with "crt":false it gives {"format":"wobbert-settings","version":1,"crt":false}.
    return R"({"format":"wobbert-settings","version":1)" +
           (members.empty() ? std::string() : "," + members) + "}";
}

// The exact text formatSettings gives for the defaults: members sorted by name at every level, one
// space of indent per level, and a closing newline. The buttons written as "" are the unbound
// ones.
constexpr const char* kDefaultsText = R"({
 "audio": "adlib",
 "buttons": {
  "action": "a",
  "jump": "b",
  "quick_load": "",
  "quick_save": "back",
  "screenshot": ""
 },
 "crt": true,
 "format": "wobbert-settings",
 "fullscreen": true,
 "keys": {
  "action": "Space",
  "down": "Down",
  "jump": "Up",
  "move_left": "Left",
  "move_right": "Right",
  "quick_load": "F8",
  "quick_save": "F5",
  "screenshot": "F1"
 },
 "music_volume": 10,
 "rewind": true,
 "sound_volume": 10,
 "version": 1
}
)";

// Both directions are checked: the defaults format to this text, and this text parses back to the
// defaults without a log line.
TEST(SettingsFile, DefaultsAreWrittenWithSdlNamesSortedAndIndentedByOne) {
    EXPECT_EQ(app::formatSettings(Settings{}), kDefaultsText);
    const Parsed back = parse(kDefaultsText);
    EXPECT_EQ(back.settings, Settings{});
    EXPECT_EQ(back.log, "");
}

TEST(SettingsFile, EveryFieldSurvivesARoundTrip) {
    Settings s;
    s.fullscreen = false;
    s.soundVolume = 0;
    s.musicVolume = 7;
    s.crt = false;
    s.audioMode = app::kAudioSpeaker;
    s.rewind = false;
    // Binding a key that another action holds is accepted, not refused: the holder takes the old
    // key of the action being bound, which the check on "quick_save": "Up" below confirms.
    ASSERT_TRUE(app::setKeyBinding(s.keys, app::kJump, SDL_SCANCODE_F5));  // quick save gets Up
    ASSERT_TRUE(app::setKeyBinding(s.keys, app::kActionButton, SDL_SCANCODE_KP_5));
    ASSERT_TRUE(app::setButtonBinding(s.buttons, app::kScreenshotAction, 3));
    ASSERT_TRUE(app::setButtonBinding(s.buttons, app::kJump, 0));  // action gets B
    // -1 marks a button as unbound; it is written as an empty name and read back as -1.
    s.buttons[app::kQuickSaveAction] = -1;
    const std::string text = app::formatSettings(s);
    EXPECT_NE(text.find(R"("quick_save": "Up")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("action": "Keypad 5")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("audio": "speaker")"), std::string::npos) << text;
    const Parsed back = parse(text);
    EXPECT_EQ(back.settings, s);
    EXPECT_EQ(back.log, "");
}

// Each case adds its members to a usable header. Its expect function turns a default Settings into
// the result it wants, so an empty function means the defaults must come back. Every case must
// also read without a log line.
TEST(SettingsFile, ReadLeniently) {
    struct Case {
        const char* name;
        std::string members;
        void (*expect)(Settings&);
    };
    const Case cases[] = {
        {"volume above the range", R"("sound_volume":25,"music_volume":11)",
         [](Settings& s) { s.soundVolume = s.musicVolume = 10; }},
        {"volume below the range", R"("sound_volume":-3,"music_volume":-99999999999)",
         [](Settings& s) { s.soundVolume = s.musicVolume = 0; }},
        {"volume huge", R"("music_volume":18446744073709551615)", [](Settings&) {}},
        {"volume in range", R"("sound_volume":4)", [](Settings& s) { s.soundVolume = 4; }},
        {"whole numbers written as fractions", R"("sound_volume":4.0,"music_volume":3e0)",
         [](Settings& s) {
             s.soundVolume = 4;
             s.musicVolume = 3;
         }},
        {"speaker", R"("audio":"speaker")", [](Settings& s) { s.audioMode = app::kAudioSpeaker; }},
        {"speaker in other letters is AdLib", R"("audio":"Speaker")", [](Settings&) {}},
        {"flags", R"("fullscreen":false,"crt":false,"rewind":false)",
         [](Settings& s) { s.fullscreen = s.crt = s.rewind = false; }},
        {"wrong kinds keep their defaults",
         R"("fullscreen":0,"crt":"no","rewind":0,"sound_volume":"5","music_volume":2.5,"audio":1,)"
         R"("keys":{"jump":82,"down":null},"buttons":["b"])",
         [](Settings&) {}},
        {"keys of another kind", R"("keys":"Up","buttons":7)", [](Settings&) {}},
        {"unknown names: a key keeps its default, a button becomes unbound",
         R"("keys":{"jump":"Nonsense"},"buttons":{"jump":"nonsense"})",
         [](Settings& s) { s.buttons[app::kJump] = -1; }},
        {"an empty key keeps its default, an empty button unbinds",
         R"("keys":{"action":""},"buttons":{"action":""})",
         [](Settings& s) { s.buttons[app::kActionButton] = -1; }},
        {"names are taken in any letter case", R"("keys":{"jump":"w"},"buttons":{"jump":"X"})",
         [](Settings& s) {
             s.keys[app::kJump] = SDL_SCANCODE_W;
             s.buttons[app::kJump] = 2;
         }},
        {"reserved keys are refused",
         R"("keys":{"jump":"Escape","down":"Return",)"
         R"("action":"F11","screenshot":"Keypad Enter","quick_load":"Backspace"})",
         [](Settings&) {}},
        {"reserved and unbindable buttons are refused",
         R"("buttons":{"jump":"start","action":"dpup","move_left":"x","down":"y",)"
         R"("screenshot":"leftshoulder"})",
         [](Settings&) {}},
        {"a key used twice: the later action gets it, the earlier one the later one's old key",
         R"("keys":{"move_left":"A","jump":"A"})",
         [](Settings& s) {
             s.keys[app::kMoveLeft] = SDL_SCANCODE_UP;
             s.keys[app::kJump] = SDL_SCANCODE_A;
         }},
        {"a swap as the menu writes it", R"("keys":{"jump":"F5","quick_save":"Up"})",
         [](Settings& s) {
             s.keys[app::kJump] = SDL_SCANCODE_F5;
             s.keys[app::kQuickSaveAction] = SDL_SCANCODE_UP;
         }},
        {"a button used twice: the earlier action gets the later one's old button",
         R"("buttons":{"jump":"x","action":"x"})",
         [](Settings& s) {
             s.buttons[app::kJump] = 0;
             s.buttons[app::kActionButton] = 2;
         }},
        {"quick load missing stays unbound, as by default", R"("buttons":{"quick_save":"x"})",
         [](Settings& s) { s.buttons[app::kQuickSaveAction] = 2; }},
        {"names cut short by a NUL are no names: a key keeps its default, a button unbinds",
         R"("keys":{"jump":"U\u0000p","action":"A\u0000"},"buttons":{"action":"b\u0000"})",
         [](Settings& s) { s.buttons[app::kActionButton] = -1; }},
        {"unknown members are ignored", R"("volume":3,"keys":{"dance":"Up"})", [](Settings&) {}},
        {"a duplicate member: the last one counts", R"("sound_volume":3,"sound_volume":6)",
         [](Settings& s) { s.soundVolume = 6; }},
    };
    // The Settings under test start from the defaults for every case, so one case's result cannot
    // carry into the next.
    for (const Case& c : cases) {
        Settings expected;
        c.expect(expected);
        const Parsed parsed = parse(document(c.members));
        EXPECT_EQ(parsed.settings, expected) << c.name;
        EXPECT_EQ(parsed.log, "") << c.name;
    }
    // The version is a number like any other: 1.0 is 1.
    const Parsed wholeVersion =
        parse(R"({"format":"wobbert-settings","version":1.0,"sound_volume":3})");
    EXPECT_EQ(wholeVersion.settings.soundVolume, 3);
    EXPECT_EQ(wholeVersion.log, "");
}

// Every text here fails one document-level rule: a wrong, missing, string or fractional version,
// another format, no format, an array at the top, a cut-off object, or no text at all. Each gives
// the defaults and the same single error line.
TEST(SettingsFile, UnusableDocumentsGiveTheDefaultsWithOneLine) {
    const std::string cases[] = {
        R"({"format":"wobbert-settings","version":2,"sound_volume":3})",
        R"({"format":"wobbert-settings","sound_volume":3})",
        R"({"format":"wobbert-settings","version":"1","sound_volume":3})",
        R"({"format":"wobbert-settings","version":1.5,"sound_volume":3})",
        R"({"format":"wobbert-quicksave","version":1,"sound_volume":3})",
        R"({"version":1,"sound_volume":3})",
        R"([{"format":"wobbert-settings","version":1}])",
        R"({"format":"wobbert-settings","version":1,"sound_volume":3)",
        "",
    };
    for (const std::string& text : cases) {
        const Parsed parsed = parse(text);
        EXPECT_EQ(parsed.settings, Settings{}) << text;
        EXPECT_EQ(parsed.log, "[error] settings.json: not readable settings; using the defaults\n")
            << text;
    }
}

// A missing file and an empty path both load the defaults without a line. Saving to an empty path
// fails, and that failure is quiet too.
TEST(SettingsFile, MissingFileOrFolderMeansDefaultsQuietly) {
    TempDir tmp;
    testing::internal::CaptureStderr();
    EXPECT_EQ(app::loadSettings(tmp / "settings.json"), Settings{});
    EXPECT_EQ(app::loadSettings({}), Settings{});
    EXPECT_FALSE(app::saveSettings({}, Settings{}));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(SettingsFile, SavedIntoNewFoldersAndLoadedBack) {
    TempDir tmp;
    Settings s;
    s.musicVolume = 3;
    const auto path = tmp / "user/settings.json";
    // The "user" folder does not exist yet, so saveSettings must create it before writing.
    ASSERT_TRUE(app::saveSettings(path, s));
    EXPECT_EQ(app::loadSettings(path), s);
    // A broken file is reported with its path and left as it is.
    testing_support::writeText(path, "{broken");
    testing::internal::CaptureStderr();
    EXPECT_EQ(app::loadSettings(path), Settings{});
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[error] " + path.generic_string() + ": not readable settings; using the defaults\n");
    EXPECT_EQ(testing_support::readTextFile(path), "{broken");

    // A file that is there but cannot be read is one failure: one line.
    const auto folder = tmp / "other/settings.json";
    // A folder stands where the settings file should be, so opening it fails.
    std::filesystem::create_directories(folder);
    testing::internal::CaptureStderr();
    EXPECT_EQ(app::loadSettings(folder), Settings{});
    EXPECT_EQ(
        testing::internal::GetCapturedStderr(),
        "[error] " + folder.generic_string() + ": not readable settings; using the defaults\n");
}

TEST(SettingsFile, FailedWriteKeepsTheOldFile) {
    TempDir tmp;
    const auto path = tmp / "settings.json";
    Settings old;
    old.soundVolume = 2;
    ASSERT_TRUE(app::saveSettings(path, old));
    // A non-empty folder takes the temporary name "settings.json.<pid>.tmp". saveSettings fails
    // when that name is blocked, and the old file still loads with its old volume.
    std::filesystem::create_directories(
        tmp / ("settings.json." + std::to_string(getpid()) + ".tmp") / "x");
    Settings next;
    next.soundVolume = 9;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(app::saveSettings(path, next));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[error] cannot write " + path.generic_string() + "\n");
    EXPECT_EQ(app::loadSettings(path), old);
}

#ifdef __linux__
// On Linux SDL keeps per-user data under $XDG_DATA_HOME, with the organisation and application
// names as folders.
TEST(UserFolder, SdlPreferencePathForWobbertKlatterby) {
    TempDir tmp;
    const char* before = std::getenv("XDG_DATA_HOME");
    const std::string saved = before != nullptr ? before : "";
    // The old value is restored right after the call, before any check, so later tests see the
    // environment they started with.
    setenv("XDG_DATA_HOME", tmp.path().c_str(), 1);
    const std::filesystem::path folder = app::userFolder();
    if (before != nullptr) {
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
    // equivalent compares the two paths as the file system resolves them, so a trailing separator
    // or other spelling of the same folder still matches.
    EXPECT_TRUE(std::filesystem::equivalent(folder, tmp / "Wobbert/Klatterby")) << folder;
}
#endif

}  // namespace

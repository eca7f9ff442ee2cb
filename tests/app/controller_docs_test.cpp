// What the manual page and the README's key table say about controllers is what the game does.
#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "app/man_page.h"
#include "app/play/input_mapper.h"
#include "support/test_support.h"

namespace {

// The cast to unsigned char keeps bytes above 127 from reaching std::toupper as negative values.
std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The words of a text, split at anything but letters and digits.
std::vector<std::string> words(const std::string& text) {
    // The list starts with one empty word to receive the first letter. A new word is opened only
    // after a non-empty one, so a run of separators makes only one break: "A, B" gives {"A", "B"}.
    std::vector<std::string> out(1);
    for (char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
            out.back() += c;
        } else if (!out.back().empty()) {
            out.emplace_back();
        }
    }
    // Drops the empty word that trailing separators or an empty text leave, so "" gives no words.
    if (out.back().empty()) out.pop_back();
    return out;
}

TEST(ControllerDocs, TheManualPageListsTheDefaultButtons) {
    const std::string page = app::manPage();
    const std::size_t start = page.find(".SH CONTROLLER\n");
    ASSERT_NE(start, std::string::npos);
    // If no later .SH heading follows, find returns npos and substr takes the rest of the page.
    const std::string section = page.substr(start, page.find("\n.SH ", start + 1) - start);
    struct Entry {
        const char* button;
        const char* meaning;
    };
    const Entry entries[] = {
        {"D\\-PAD, LEFT STICK", "walk; up jumps and down rides a lift"},
        {"B", "jump;"},
        {"A", "fire:"},
        {"VIEW (Back)", "quick save."},
        {"LB (left shoulder)", "held: rewind"},
        {"MENU (Start)", "the pause menu;"},
    };
    std::size_t at = 0;
    for (const Entry& entry : entries) {
        // Matches the page's markup: .TP, then the button in bold on its own line, then the start
        // of its meaning.
        const std::size_t found =
            section.find(std::string(".TP\n.B ") + entry.button + "\n" + entry.meaning);
        EXPECT_NE(found, std::string::npos) << entry.button;
        // Each match must lie at or after the previous one, so the entries must appear in this
        // order.
        EXPECT_GE(found, at) << entry.button << " out of order";
        at = found;
    }
    EXPECT_NE(section.find("QUICK LOAD and SCREENSHOT have no button"), std::string::npos);
}

// Each action's row, found by its default key, names its default button in the controller column.
TEST(ControllerDocs, TheReadmeKeyTableNamesTheDefaultButtons) {
    std::istringstream readme(
        testing_support::readTextFile(testing_support::sourceDir() / "README.md"));
    std::vector<std::pair<std::string, std::string>> rows;  // key column, controller column
    bool inTable = false;
    for (std::string line; std::getline(readme, line);) {
        if (line == "| key | controller | what it does |") {
            inTable = true;
        } else if (inTable && line.rfind("| ", 0) == 0) {
            const std::size_t second = line.find(" | ", 2);
            const std::size_t third = line.find(" | ", second + 3);
            rows.emplace_back(line.substr(2, second - 2),
                              line.substr(second + 3, third - second - 3));
        } else if (inTable && !line.empty() && line.rfind("|---", 0) != 0) {
            break;
        }
    }
    ASSERT_FALSE(rows.empty());
    const app::KeyBindings keys = app::defaultKeyBindings();
    const app::ButtonBindings buttons = app::defaultButtonBindings();
    for (int action = 0; action < app::kActionCount; ++action) {
        // Actions whose default button is negative are skipped.
        if (buttons[action] < 0) continue;
        SCOPED_TRACE(app::actionName(action));
        const std::string key = app::keyName(keys[action]);
        bool named = false;
        bool found = false;
        for (const auto& [keyColumn, padColumn] : rows) {
            // The key name only has to appear inside the upper-cased key column, and every row
            // that contains it is searched.
            if (upper(keyColumn).find(key) == std::string::npos) continue;
            found = true;
            // The button name must equal a whole upper-cased word of the controller column.
            for (const std::string& word : words(padColumn)) {
                named = named || upper(word) == app::buttonName(buttons[action]);
            }
        }
        EXPECT_TRUE(found) << key;
        EXPECT_TRUE(named) << app::buttonName(buttons[action]);
    }
}

}  // namespace

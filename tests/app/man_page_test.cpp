/*
 * Checks the generated roff manual page: it must open with a section-6 title header for KLATTERBY,
 * have a tagged paragraph for each entry of the option help table, name the per-user files, the
 * KEYS section and F11, and have no line that starts with an apostrophe.
 */
#include "app/man_page.h"

#include <gtest/gtest.h>

#include "app/options.h"

namespace {

// Escapes each hyphen as \- the way the page writes option names, so --data is looked for as
// \-\-data.
std::string roffName(const std::string& name) {
    std::string out;
    for (char c : name) out += c == '-' ? std::string("\\-") : std::string(1, c);
    return out;
}

TEST(ManPage, ListsEveryOptionOfTheTableAndTheUserFiles) {
    const std::string page = app::manPage();
    EXPECT_EQ(page.rfind(".TH KLATTERBY 6 ", 0), 0u);
    for (const app::OptionHelp& option : app::optionHelp()) {
        std::string entry = ".TP\n\\fB" + roffName(option.name) + "\\fR";
        if (!option.value.empty()) entry += " \\fI" + option.value + "\\fR";
        EXPECT_NE(page.find(entry), std::string::npos) << option.name;
    }
    for (const char* text : {"settings.json", "quicksave.json", "slot_N.json", "slot_N.png",
                             "Wobbert/Klatterby", ".SH KEYS", "F11"}) {
        EXPECT_NE(page.find(text), std::string::npos) << text;
    }
    // No line may start with a quote or dot that roff would take as a request by accident.
    for (std::size_t at = page.find("\n'"); at != std::string::npos;
         at = page.find("\n'", at + 1)) {
        ADD_FAILURE() << page.substr(at + 1, 40);
    }
}

}  // namespace

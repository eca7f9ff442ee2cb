// Any bytes as a play script and as a capture list: read or refused with one "NAME:LINE: why"
// message, never a crash; what is read is written back in the script's own form and reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "app/tools/play_script.h"

namespace {

std::string format(const std::vector<app::PlayScriptRecord>& records) {
    std::string text;
    for (const app::PlayScriptRecord& r : records) {
        text += std::to_string(r.first) + "-" + std::to_string(r.last);
        const char* bits[] = {" up", " down", " left", " right", " fire"};
        for (int b = 0; b < 5; ++b) {
            if ((r.held >> b) & 1) text += bits[b];
        }
        if (r.esc) text += " esc";
        if (r.enter) text += " enter";
        if (r.start) text += " start";
        if (r.f5) text += " f5";
        if (r.f8) text += " f8";
        text += "  # again\n";
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    app::parseCaptureList(std::string(text));
    const auto parsed = app::parsePlayScript(text, "fuzz.txt");
    if (const auto* error = std::get_if<std::string>(&parsed)) {
        if (error->rfind("fuzz.txt:", 0) != 0) std::abort();
        return 0;
    }
    const auto& records = std::get<std::vector<app::PlayScriptRecord>>(parsed);
    // Ticks are read leniently but never negative; a range may end before it starts.
    for (const app::PlayScriptRecord& r : records) {
        if (r.first < 0 || r.last < 0) std::abort();
    }
    const auto again = app::parsePlayScript(format(records), "again");
    if (!std::holds_alternative<std::vector<app::PlayScriptRecord>>(again) ||
        std::get<std::vector<app::PlayScriptRecord>>(again) != records) {
        std::abort();
    }
    return 0;
}

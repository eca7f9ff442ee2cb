/*
 * Loads the pause menu's art from a folder under the data root. menu.json must carry the expected
 * format tag, may carry a palette of named hexadecimal colours, and may set corner sizes and the
 * slider's bar count; all nine PNG pictures are required. The pictures are loaded before the
 * numbers are read, because each corner is bounded by its picture's size. Any failure returns no
 * art at all, and colour() then serves lookups, giving kMissingColour for an unknown name.
 */
#include "ui/menu_art.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "base/asset_store.h"
#include "base/json_reader.h"
#include "base/log.h"
#include "gfx/core/png.h"

namespace ui {

std::uint32_t MenuArt::colour(const std::string& name) const {
    const auto it = palette.find(name);
    return it == palette.end() ? kMissingColour : it->second;
}

namespace {

// Digits are read from the second character on, so 1 to 6 hexadecimal digits are allowed:
// "#1A2B3C" gives 0x1A2B3C and "#F" gives 0x0F. The top byte is always set, so every palette
// colour is opaque, e.g. 0xFF1A2B3C.
std::optional<std::uint32_t> parseColour(const nlohmann::json& value) {
    if (!value.is_string()) return std::nullopt;
    const std::string text = value.get<std::string>();
    if (text.size() < 2 || text.size() > 7) return std::nullopt;
    std::uint32_t rgb = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        int digit = 0;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            return std::nullopt;
        }
        rgb = rgb * 16 + static_cast<std::uint32_t>(digit);
    }
    return 0xFF000000u | rgb;
}

// Looks up doc[object][key]. A missing object, a value that is not an object, a missing key or a
// non-integer value all give the fallback.
int intMember(const nlohmann::json& doc, const char* object, const char* key, int fallback) {
    const auto it = doc.find(object);
    if (it == doc.end() || !it->is_object()) return fallback;
    const auto value = it->find(key);
    // Whole numbers only; one beyond 32 bits keeps its low bits.
    if (value == it->end() || !value->is_number_integer()) return fallback;
    return static_cast<int>(
        base::readNumber(*value, base::JsonNumber::kCastInt32).value_or(fallback));
}

// A nine-slice corner is a square of its picture's pixels. From the picture's longer side on,
// every corner already holds the whole picture and the frame drawn no longer changes, so a larger
// number is brought down to it; a negative one means no corners, 0. Either is said once.
int boundedCorner(const char* what, int corner, const gfx::RgbaPicture& picture) {
    const int largest = std::max({picture.width, picture.height, 0});
    const int bounded = std::clamp(corner, 0, largest);
    if (bounded != corner) {
        base::logMessage(base::kWarn, "menu art: %s corner %d is outside 0 to %d; %d is used", what,
                         corner, largest, bounded);
    }
    return bounded;
}

}  // namespace

std::optional<MenuArt> loadMenuArt(const std::filesystem::path& dataRoot) {
    const std::filesystem::path folder = dataRoot / "assets" / "UI" / "menu";
    // Every document error logs this one message and returns no art.
    const auto fail = [] {
        base::logMessage(base::kError, "menu art: no assets/UI/menu/menu.json");
        return std::nullopt;
    };
    const std::optional<std::string> text = base::readText(folder / "menu.json");
    if (!text) return fail();
    // A parse failure becomes a null value, which the object check below rejects.
    const nlohmann::json doc = base::parseJson(*text).value_or(nlohmann::json());
    if (!doc.is_object()) return fail();
    const auto format = doc.find("format");
    if (format == doc.end() || !format->is_string() ||
        format->get<std::string>() != kMenuArtFormat) {
        return fail();
    }
    MenuArt art;
    // The palette is optional, but once it is present a single bad entry rejects the whole
    // document.
    if (const auto palette = doc.find("palette"); palette != doc.end()) {
        if (!palette->is_object()) return fail();
        for (const auto& [name, value] : palette->items()) {
            const std::optional<std::uint32_t> colour = parseColour(value);
            if (!colour) return fail();
            art.palette[name] = *colour;
        }
    }
    const std::pair<const char*, gfx::RgbaPicture*> pictures[] = {
        {"font.png", &art.font},
        {"small_font.png", &art.smallFont},
        {"panel.png", &art.panel},
        {"stripe.png", &art.stripe},
        {"highlight.png", &art.highlight},
        {"slot.png", &art.slot},
        {"slider.png", &art.slider},
        {"latest.png", &art.latest},
        {"empty_thumb.png", &art.emptyThumb}};
    // A picture that fails returns at once without this file's message, and the pictures after it
    // are not tried.
    for (const auto& [file, picture] : pictures) {
        std::optional<gfx::RgbaPicture> loaded = gfx::loadRgbaPng(folder / file);
        if (!loaded) return std::nullopt;
        *picture = std::move(*loaded);
    }
    // The defaults 5, 2 and 2 match the struct's initial values. For example, a panel corner of 30
    // on a 16 x 12 panel becomes 16, with a warning.
    art.panelCorner = boundedCorner("panel", intMember(doc, "panel", "corner", 5), art.panel);
    art.highlightCorner =
        boundedCorner("highlight", intMember(doc, "highlight", "corner", 2), art.highlight);
    art.slotCorner = boundedCorner("slot", intMember(doc, "slot", "corner", 2), art.slot);
    // The slider's width is shared among its bars: at least one.
    art.sliderBars = intMember(doc, "slider", "bars", 10);
    if (art.sliderBars <= 0) {
        base::logMessage(base::kWarn, "menu art: slider bars %d is not positive; 10 is used",
                         art.sliderBars);
        art.sliderBars = 10;
    }
    return art;
}

}  // namespace ui

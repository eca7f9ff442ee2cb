// The sheet, sprite-set and lift loaders on any document and picture, then drawing everything
// they accept at the frame's edges: rectangles are not checked against their pictures when
// loading, so drawing must never read outside them.
// Input: one mode byte ('s' sprite set, 'h' sheet, anything else lifts), the document, a zero
// byte and the picture (no zero byte: no picture file).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "gfx/blit.h"
#include "gfx/frame_renderer.h"
#include "gfx/lift_pictures.h"
#include "gfx/text.h"

namespace {

const int kPlaces[][2] = {{0, 0}, {-7, 36}, {300, 190}, {316, 41}, {-40000, 40000}, {120, 100}};

void drawSprites(const gfx::SpriteSet& set) {
    static gfx::IndexedFrame frame;
    const int count = static_cast<int>(std::min<std::size_t>(set.frames.size(), 64));
    for (int n = -1; n <= count; ++n) {
        for (const auto& p : kPlaces) gfx::drawSpriteFrame(frame, set, n, p[0], p[1], n % 2 == 0);
    }
}

void drawSheet(const gfx::Sheet& sheet) {
    static gfx::IndexedFrame frame;
    for (int n = -1; n <= std::min(sheet.count, 64); ++n) {
        for (const auto& p : kPlaces) gfx::drawSheetItem(frame, sheet, n, 16, 16, p[0], p[1]);
    }
    for (int style = 0; style < 3; ++style) {
        gfx::drawText(frame, sheet, -1, 196, "A0Z\t\"#$%&'", static_cast<gfx::TextStyle>(style));
    }
    gfx::drawScore(frame, sheet, 200);
}

void drawLifts(const gfx::LiftPictures& lifts) {
    static gfx::IndexedFrame frame;
    gfx::GraphicsSet graphics;
    graphics.lifts = lifts;
    const int count = static_cast<int>(std::min<std::size_t>(lifts.types.size(), 8));
    for (int type = 0; type <= count; ++type) {
        for (const auto& p : kPlaces) {
            sim::LiftRecord lift{};
            lift.x = static_cast<std::int16_t>(p[0]);
            lift.y = static_cast<std::int16_t>(p[1]);
            lift.type = static_cast<std::uint8_t>(type);
            lift.w_words = 255;
            lift.h = 255;
            gfx::drawLift(frame, graphics, lift);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz_support::ScratchDir scratch("fuzz-gfx-pictures");
    if (size == 0) return 0;
    const char mode = static_cast<char>(data[0]);
    const std::string name = mode == 's' ? "sprite" : (mode == 'h' ? "sheet" : "lifts");
    const std::uint8_t* begin = data + 1;
    const std::uint8_t* end = data + size;
    const std::uint8_t* split = std::find(begin, end, std::uint8_t{0});
    fuzz_support::writeFile(scratch.path() / (name + ".json"), begin,
                            static_cast<std::size_t>(split - begin));
    std::error_code ignored;
    std::filesystem::remove(scratch.path() / (name + ".png"), ignored);
    if (split != end) {
        const std::vector<std::uint8_t> png =
            fuzz_support::withFixedCrcs(split + 1, static_cast<std::size_t>(end - split - 1));
        fuzz_support::writeFile(scratch.path() / (name + ".png"), png.data(), png.size());
    }
    if (mode == 's') {
        if (auto set = gfx::loadSpriteSet(scratch.path(), name)) drawSprites(*set);
    } else if (mode == 'h') {
        if (auto sheet = gfx::loadSheet(scratch.path(), name)) drawSheet(*sheet);
    } else if (auto lifts = gfx::loadLiftPictures(scratch.path())) {
        drawLifts(*lifts);
    }
    return 0;
}

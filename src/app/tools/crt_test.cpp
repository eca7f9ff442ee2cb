/*
 * Checks the GPU's CRT filter against a double-precision reference computed on the processor.
 * crtTest loads a PNG and opens SDL video and a small window to obtain a presenter. It makes the
 * output folder and then runs testSize for each of four output sizes. For each size, testSize
 * renders the picture offscreen twice, with and without the filter. compareWithReference computes
 * the reference pixel by pixel at the GPU picture's size and counts channel differences.
 * CrtComparison::passes then applies the pass threshold.
 */
#include "app/tools/crt_test.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>

#include "app/play/sdl_session.h"
#include "base/asset_store.h"
#include "base/log.h"
#include "gfx/core/png.h"
#include "video/presenter.h"

namespace app {

namespace {

namespace fs = std::filesystem;

// Larger targets would need gigabytes for the read-back and the reference, and most GL drivers
// refuse them anyway.
constexpr int kLargestSide = 8192;

// Channels are in 0..1, and lround rounds halves away from zero; e.g. 0.5 × 255 = 127.5 gives 128.
int toByte(double channel) {
    return static_cast<int>(std::lround(channel * 255.0));
}

// Wraps the presenter's read-back pixels as a picture of the requested size; nullopt when the
// presenter returns none.
std::optional<gfx::RgbaPicture> renderAt(video::Presenter& presenter,
                                         const gfx::RgbaPicture& source, int width, int height,
                                         bool crt) {
    auto pixels = presenter.renderOffscreen(source.pixels.data(), source.width, source.height,
                                            width, height, crt);
    if (!pixels) return std::nullopt;
    return gfx::RgbaPicture{width, height, std::move(*pixels)};
}

// E.g. stem crt_gpu at 1000 × 690 gives crt_gpu_1000x690.png.
std::string sizedName(const char* stem, int width, int height) {
    return std::string(stem) + "_" + std::to_string(width) + "x" + std::to_string(height) + ".png";
}

// One size: render, compare, write the three pictures, log the verdict. Nullopt when the GPU could
// not render it; else whether the size passed (a picture that cannot be written fails it too).
std::optional<bool> testSize(video::Presenter& presenter, const gfx::RgbaPicture& source, int width,
                             int height, const fs::path& outputDir,
                             const video::CrtConstants& constants) {
    std::optional<gfx::RgbaPicture> crt, sharp;
    // A size above the limit is never sent to the GPU; it is reported the same way as a render
    // failure.
    if (width <= kLargestSide && height <= kLargestSide) {
        crt = renderAt(presenter, source, width, height, true);
        sharp = renderAt(presenter, source, width, height, false);
    }
    if (!crt || !sharp) {
        base::logMessage(base::kError, "crt test: cannot render %dx%d offscreen", width, height);
        return std::nullopt;
    }
    const CrtComparison comparison = compareWithReference(source, *crt, constants);
    // Each save call sits to the left of its &&, so all three pictures are attempted even after
    // one fails; written ends up false if any of them failed.
    bool written = gfx::saveRgbaPng(outputDir / sizedName("crt_gpu", width, height), *crt);
    written =
        gfx::saveRgbaPng(outputDir / sizedName("crt_ref", width, height), comparison.reference) &&
        written;
    written = gfx::saveRgbaPng(outputDir / sizedName("sharp", width, height), *sharp) && written;

    // E.g. 500 pixels over the threshold at 1000 × 690 gives 500 / 690000, shown as 0.0725%.
    const double ratio = static_cast<double>(comparison.pixelsOverTwo) /
                         (static_cast<double>(width) * static_cast<double>(height));
    const bool pass = comparison.passes();
    base::logMessage(base::kInfo,
                     "crt %dx%d: max channel difference %d/255, %ld pixels over 2/255 (%.4f%%): %s",
                     width, height, comparison.maxDifference, comparison.pixelsOverTwo,
                     ratio * 100.0, pass ? "PASS" : "FAIL");
    // A size passes only when the comparison passes and all three files were written.
    return pass && written;
}

}  // namespace

bool CrtComparison::passes() const {
    const double pixels = static_cast<double>(reference.width) * reference.height;
    // The pixels > 0 test keeps an empty picture from passing. At 1566 × 1080 (1,691,280 pixels),
    // 1691 pixels over the threshold still pass and 1692 fail.
    return pixels > 0 && static_cast<double>(pixelsOverTwo) / pixels < 0.001;
}

CrtComparison compareWithReference(const gfx::RgbaPicture& source, const gfx::RgbaPicture& gpu,
                                   const video::CrtConstants& constants) {
    CrtComparison result;
    // The reference takes the GPU picture's size, not the source's, so every output pixel has a
    // reference to compare with.
    result.reference.width = gpu.width;
    result.reference.height = gpu.height;
    result.reference.pixels.resize(gpu.pixels.size());
    for (int y = 0; y < gpu.height; ++y) {
        for (int x = 0; x < gpu.width; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * gpu.width + x;
            const video::CrtColour colour =
                video::crtReference(source, x, y, gpu.width, gpu.height, constants);
            const int r = toByte(colour.r), g = toByte(colour.g), b = toByte(colour.b);
            // The reference is stored opaque; only the red, green and blue bytes of the GPU pixel
            // are compared, and its alpha is ignored.
            result.reference.pixels[at] = 0xFF000000u | static_cast<std::uint32_t>(r) << 16 |
                                          static_cast<std::uint32_t>(g) << 8 |
                                          static_cast<std::uint32_t>(b);
            const std::uint32_t p = gpu.pixels[at];
            // A pixel's difference is the largest of its three channel differences, so one channel
            // off by 3 is enough to count it.
            const int difference = std::max({std::abs(r - static_cast<int>((p >> 16) & 0xFFu)),
                                             std::abs(g - static_cast<int>((p >> 8) & 0xFFu)),
                                             std::abs(b - static_cast<int>(p & 0xFFu))});
            result.maxDifference = std::max(result.maxDifference, difference);
            if (difference > 2) ++result.pixelsOverTwo;
        }
    }
    return result;
}

int crtTest(const fs::path& picturePath, const fs::path& outputDir,
            const video::CrtConstants& constants) {
    const std::optional<gfx::RgbaPicture> source = gfx::loadRgbaPng(picturePath);
    if (!source) return 1;

    SdlSession sdl(SDL_INIT_VIDEO);
    if (!sdl.ok()) return 1;
    video::Presenter presenter;
    // The 64 × 64 window exists only to set up the presenter. The filter is unavailable when
    // creating the window fails or the presenter does not use OpenGL.
    const bool withFilter =
        presenter.createWindow("crt test", 64, 64, true) && presenter.usesOpenGl();
    if (!withFilter) base::logMessage(base::kError, "crt test: no OpenGL 3.2");

    // A folder that cannot be made ends the test with a message rather than an exception.
    std::error_code error;
    fs::create_directories(outputDir, error);
    if (error) {
        base::logMessage(base::kError, "create_directories: %s: %s",
                         base::genericText(outputDir).c_str(), error.message().c_str());
        return 1;
    }
    // The folder is made before the missing-filter exit, so it exists in both outcomes.
    if (!withFilter) return 1;

    const int w = source->width;
    const int h = source->height;
    // E.g. a 320 × 200 source is tested at 960 × 600, 1566 × 1080, 640 × 400 and 1000 × 690.
    const int sizes[4][2] = {{3 * w, 3 * h}, {1566, 1080}, {2 * w, 2 * h}, {1000, 690}};
    bool allPass = true;
    for (const auto& [width, height] : sizes) {
        const std::optional<bool> pass =
            testSize(presenter, *source, width, height, outputDir, constants);
        // A size the GPU cannot render ends the test at once with 1. A failed comparison only
        // clears allPass, so the remaining sizes still run.
        if (!pass) return 1;
        allPass = allPass && *pass;
    }
    return allPass ? 0 : 1;
}

}  // namespace app

// Writes the desktop icon at the hicolor theme's sizes from the game's 64 x 64 icon: larger sizes
// repeat whole pixels (the icon is pixel art), smaller ones average the pixels they cover.
#include <lodepng.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

// Box-filter resampling: each target pixel averages the source block [x0,x1) × [y0,y1). From 64
// down to 16, pixel x = 1 covers source 4 to 7. From 64 up to 128, pixel x = 3 gets x0 = 1 and x1
// = max(2, 2) = 2, a single pixel, so enlarging repeats whole pixels.
std::vector<unsigned char> scaled(const std::vector<unsigned char>& rgba, unsigned size,
                                  unsigned target) {
    std::vector<unsigned char> out(static_cast<std::size_t>(target) * target * 4);
    for (unsigned y = 0; y < target; ++y) {
        for (unsigned x = 0; x < target; ++x) {
            // The source square this pixel covers (at least one source pixel).
            const unsigned x0 = x * size / target, y0 = y * size / target;
            // When enlarging, (x + 1) * size / target can equal x0. For example, 64 to 128 at x =
            // 2 gives 1, and max keeps the block one pixel wide.
            const unsigned x1 = std::max(x0 + 1, (x + 1) * size / target);
            const unsigned y1 = std::max(y0 + 1, (y + 1) * size / target);
            unsigned long sum[4] = {0, 0, 0, 0};
            unsigned long alphaSum = 0;
            for (unsigned sy = y0; sy < y1; ++sy) {
                for (unsigned sx = x0; sx < x1; ++sx) {
                    const unsigned char* p = &rgba[(static_cast<std::size_t>(sy) * size + sx) * 4];
                    // Colour weighted by alpha, so transparent pixels do not darken the edges.
                    for (int c = 0; c < 3; ++c) sum[c] += static_cast<unsigned long>(p[c]) * p[3];
                    alphaSum += p[3];
                }
            }
            const unsigned long count = static_cast<unsigned long>(x1 - x0) * (y1 - y0);
            unsigned char* q = &out[(static_cast<std::size_t>(y) * target + x) * 4];
            for (int c = 0; c < 3; ++c) {
                // Adding half of alphaSum rounds to the nearest value; a block that is fully
                // transparent gets colour 0.
                q[c] =
                    static_cast<unsigned char>(alphaSum ? (sum[c] + alphaSum / 2) / alphaSum : 0);
            }
            // Alpha is the plain average over all covered pixels, also rounded.
            q[3] = static_cast<unsigned char>((alphaSum + count / 2) / count);
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: make_icons ICON.png OUTPUT_FOLDER NAME [SIZE...]\n");
        return 2;
    }
    std::vector<unsigned char> rgba;
    unsigned width = 0, height = 0;
    if (unsigned error = lodepng::decode(rgba, width, height, argv[1])) {
        std::fprintf(stderr, "make_icons: %s: %s\n", argv[1], lodepng_error_text(error));
        return 1;
    }
    // scaled takes one side length, so only square icons are accepted.
    if (width != height || width == 0) {
        std::fprintf(stderr, "make_icons: %s: the icon must be square\n", argv[1]);
        return 1;
    }
    const std::filesystem::path folder = argv[2];
    for (int i = 4; i < argc; ++i) {
        const unsigned size = static_cast<unsigned>(std::stoul(argv[i]));
        const std::filesystem::path dir =
            folder / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        std::error_code ignored;
        // Errors are ignored here; a folder that could not be made shows up as an encode failure.
        std::filesystem::create_directories(dir, ignored);
        const std::filesystem::path target = dir / (std::string(argv[3]) + ".png");
        // The image is written to a .tmp file and then renamed, so the target is only replaced by
        // a finished file.
        std::filesystem::path temporary = target;
        temporary += ".tmp";
        // At the source size the pixels are copied unchanged.
        const std::vector<unsigned char> picture = size == width ? rgba : scaled(rgba, width, size);
        if (unsigned error = lodepng::encode(temporary.string(), picture, size, size)) {
            std::fprintf(stderr, "make_icons: %s: %s\n", temporary.c_str(),
                         lodepng_error_text(error));
            return 1;
        }
        std::error_code renameError;
        std::filesystem::rename(temporary, target, renameError);
        if (renameError) {
            std::fprintf(stderr, "make_icons: %s: %s\n", target.c_str(),
                         renameError.message().c_str());
            return 1;
        }
    }
    return 0;
}

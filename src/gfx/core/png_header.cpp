#include "gfx/core/png_header.h"

#include <lodepng.h>

#include <fstream>

#include "base/asset_store.h"
#include "base/log.h"

namespace gfx {

namespace {

// The signature (8 bytes) and the header chunk that must follow it: length, type, 13 bytes of
// data and the checksum.
constexpr std::size_t kHeaderBytes = 8 + 4 + 4 + 13 + 4;

}  // namespace

std::optional<PngSize> readPngSize(const std::filesystem::path& path) {
    const std::string name = base::genericText(path);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        base::logMessage(base::kError, "cannot open %s", name.c_str());
        return std::nullopt;
    }
    unsigned char header[kHeaderBytes] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    const auto got = static_cast<std::size_t>(in.gcount());
    unsigned width = 0;
    unsigned height = 0;
    lodepng::State state;
    // Too short a file is left to the decoder's own words for it.
    if (const unsigned error = lodepng_inspect(&width, &height, &state, header, got)) {
        base::logMessage(base::kError, "%s: %s", name.c_str(), lodepng_error_text(error));
        return std::nullopt;
    }
    return PngSize{width, height};
}

}  // namespace gfx

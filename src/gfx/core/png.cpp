#include "gfx/core/png.h"

#include <lodepng.h>

#include <vector>

#include "base/asset_store.h"
#include "base/log.h"

namespace gfx {

namespace {

std::string pathText(const std::filesystem::path& path) {
    return base::genericText(path);
}

void logCodecError(const std::filesystem::path& path, unsigned error) {
    base::logMessage(base::kError, "%s: %s", pathText(path).c_str(), lodepng_error_text(error));
}

// A PNG header may claim any size, and the decoder reserves room for it before it finds the data
// missing; a small broken file must not make the program ask for gigabytes.
constexpr std::uint64_t kMaxPicturePixels = std::uint64_t{1} << 26;  // 8192 x 8192

// False (after logging) when the header claims more pixels than a picture may have. A header the
// decoder cannot read is left to the decoder, which reports it.
bool sizeAcceptable(const std::filesystem::path& path, const base::Bytes& bytes) {
    unsigned width = 0;
    unsigned height = 0;
    lodepng::State state;
    if (lodepng_inspect(&width, &height, &state, bytes.data(), bytes.size()) != 0) return true;
    if (std::uint64_t{width} * height <= kMaxPicturePixels) return true;
    base::logMessage(base::kError, "%s: picture of %u x %u pixels is too large",
                     pathText(path).c_str(), width, height);
    return false;
}

}  // namespace

std::optional<IndexedPicture> loadIndexedPng(const std::filesystem::path& path) {
    std::optional<base::Bytes> bytes = base::readFile(path);
    if (!bytes || !sizeAcceptable(path, *bytes)) return std::nullopt;
    lodepng::State state;
    // Keep the file's own colour type, so the indices come out as they are stored.
    state.decoder.color_convert = 0;
    std::vector<unsigned char> raw;
    unsigned width = 0;
    unsigned height = 0;
    if (unsigned error = lodepng::decode(raw, width, height, state, *bytes)) {
        logCodecError(path, error);
        return std::nullopt;
    }
    if (state.info_png.color.colortype != LCT_PALETTE || state.info_png.color.bitdepth != 8) {
        base::logMessage(base::kError, "%s: not an 8-bit palette PNG", pathText(path).c_str());
        return std::nullopt;
    }
    IndexedPicture picture;
    picture.width = static_cast<std::int32_t>(width);
    picture.height = static_cast<std::int32_t>(height);
    picture.pixels.assign(raw.begin(), raw.end());
    return picture;
}

bool saveIndexedPng(const std::filesystem::path& path, std::span<const std::uint8_t> pixels,
                    int width, int height, std::span<const Rgb8> colours) {
    if (width < 0 || height < 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        base::logMessage(base::kError, "%s: %d x %d pixels expected, %zu given",
                         pathText(path).c_str(), width, height, pixels.size());
        return false;
    }
    lodepng::State state;
    state.info_raw.colortype = LCT_PALETTE;
    state.info_raw.bitdepth = 8;
    state.info_png.color.colortype = LCT_PALETTE;
    state.info_png.color.bitdepth = 8;
    // Write exactly the colour type asked for, never a smaller one lodepng might pick.
    state.encoder.auto_convert = 0;
    for (const Rgb8& colour : colours) {
        unsigned error =
            lodepng_palette_add(&state.info_png.color, colour.r, colour.g, colour.b, 255);
        if (!error) error = lodepng_palette_add(&state.info_raw, colour.r, colour.g, colour.b, 255);
        if (error) {
            logCodecError(path, error);
            return false;
        }
    }
    std::vector<unsigned char> encoded;
    if (unsigned error = lodepng::encode(encoded, pixels.data(), static_cast<unsigned>(width),
                                         static_cast<unsigned>(height), state)) {
        logCodecError(path, error);
        return false;
    }
    return base::writeFile(path, encoded.data(), encoded.size());
}

std::optional<RgbaPicture> loadRgbaPng(const std::filesystem::path& path) {
    std::optional<base::Bytes> bytes = base::readFile(path);
    if (!bytes) {
        base::logMessage(base::kError, "cannot read %s", pathText(path).c_str());
        return std::nullopt;
    }
    if (!sizeAcceptable(path, *bytes)) return std::nullopt;
    std::vector<unsigned char> rgba;
    unsigned width = 0;
    unsigned height = 0;
    if (unsigned error = lodepng::decode(rgba, width, height, *bytes, LCT_RGBA, 8)) {
        logCodecError(path, error);
        return std::nullopt;
    }
    RgbaPicture picture;
    picture.width = static_cast<std::int32_t>(width);
    picture.height = static_cast<std::int32_t>(height);
    picture.pixels.resize(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        const unsigned char* p = &rgba[i * 4];
        picture.pixels[i] = std::uint32_t{p[3]} << 24 | std::uint32_t{p[0]} << 16 |
                            std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]};
    }
    return picture;
}

namespace {

// 0xAARRGGBB pixels as the R, G, B, A bytes the encoder takes.
std::vector<unsigned char> rgbaBytes(const RgbaPicture& picture) {
    std::vector<unsigned char> rgba(picture.pixels.size() * 4);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        const std::uint32_t v = picture.pixels[i];
        rgba[i * 4 + 0] = static_cast<unsigned char>(v >> 16);
        rgba[i * 4 + 1] = static_cast<unsigned char>(v >> 8);
        rgba[i * 4 + 2] = static_cast<unsigned char>(v);
        rgba[i * 4 + 3] = static_cast<unsigned char>(v >> 24);
    }
    return rgba;
}

// Always colour type 6 at 8 bits, as the files are documented: left to itself, lodepng writes a
// picture of few colours or no transparency as a palette, grey or RGB file.
unsigned encodeRgba(const RgbaPicture& picture, std::vector<unsigned char>& encoded) {
    lodepng::State state;
    state.info_raw.colortype = LCT_RGBA;
    state.info_raw.bitdepth = 8;
    state.info_png.color.colortype = LCT_RGBA;
    state.info_png.color.bitdepth = 8;
    state.encoder.auto_convert = 0;
    return lodepng::encode(encoded, rgbaBytes(picture), static_cast<unsigned>(picture.width),
                           static_cast<unsigned>(picture.height), state);
}

}  // namespace

std::optional<std::vector<std::uint8_t>> encodeRgbaPng(const RgbaPicture& picture) {
    if (picture.width < 0 || picture.height < 0 ||
        picture.pixels.size() !=
            static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height)) {
        return std::nullopt;
    }
    std::vector<unsigned char> encoded;
    if (encodeRgba(picture, encoded) != 0) return std::nullopt;
    return encoded;
}

bool saveRgbaPng(const std::filesystem::path& path, const RgbaPicture& picture) {
    if (picture.width < 0 || picture.height < 0 ||
        picture.pixels.size() !=
            static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height)) {
        base::logMessage(base::kError, "%s: %d x %d pixels expected, %zu given",
                         pathText(path).c_str(), picture.width, picture.height,
                         picture.pixels.size());
        return false;
    }
    // Tool output goes where it is named: a missing folder is not made (lodepng's own error 79).
    std::error_code folderError;
    if (path.has_parent_path() && !std::filesystem::is_directory(path.parent_path(), folderError)) {
        logCodecError(path, 79);
        return false;
    }
    std::vector<unsigned char> encoded;
    if (unsigned error = encodeRgba(picture, encoded)) {
        logCodecError(path, error);
        return false;
    }
    return base::writeFile(path, encoded.data(), encoded.size());
}

}  // namespace gfx

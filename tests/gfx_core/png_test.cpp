/*
 * Exercises the PNG writers and readers: indexed pictures are saved with a given colour list and
 * read back as indices, and RGBA pictures round-trip as packed 32-bit pixels, with every written
 * RGBA file checked to be 8-bit colour type 6. One shared table of broken files drives both
 * loaders, checking that each failure logs exactly one line starting with the file's path and
 * yields no picture. Files made with the png_maker helpers supply inputs in colour types the
 * writers never produce.
 */
#include "gfx/core/png.h"

#include <gtest/gtest.h>

#include "base/asset_store.h"
#include "png_maker.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using gfx_test::Bytes;
using gfx_test::capturedLog;
using gfx_test::writeBytes;
using testing_support::TempDir;

TEST(IndexedPng, RoundTripKeepsIndicesAndWritesTheGivenPalette) {
    TempDir tmp;
    const int width = 7;
    const int height = 3;
    // 21 pixels with values 0 to 20, all below the 32 colours given.
    Bytes pixels(width * height);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i % 32);
    std::vector<gfx::Rgb8> colours(32);
    for (std::size_t i = 0; i < colours.size(); ++i) {
        // Colour i is (i, 255 - i, 7), so each entry differs and any reordering of the palette
        // would show.
        colours[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), 7};
    }
    // The folder does not exist yet: writing goes through the asset store, which makes it.
    const fs::path path = tmp / "sub/picture.png";
    ASSERT_TRUE(gfx::saveIndexedPng(path, pixels, width, height, colours));

    // The loader gives back the stored indices, not colours looked up through the palette.
    const auto picture = gfx::loadIndexedPng(path);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, width);
    EXPECT_EQ(picture->height, height);
    EXPECT_EQ(picture->pixels, pixels);

    // The file itself: colour type 3, depth 8, the colours in order, each opaque.
    const auto bytes = base::readFile(path);
    ASSERT_TRUE(bytes);
    lodepng::State state;
    unsigned w = 0, h = 0;
    ASSERT_EQ(lodepng_inspect(&w, &h, &state, bytes->data(), bytes->size()), 0u);
    std::vector<unsigned char> raw;
    // With colour conversion off, the decoder reads the file as stored, and info_png holds its
    // colour type, depth and palette for the checks below.
    state.decoder.color_convert = 0;
    ASSERT_EQ(lodepng::decode(raw, w, h, state, *bytes), 0u);
    const LodePNGColorMode& mode = state.info_png.color;
    EXPECT_EQ(mode.colortype, LCT_PALETTE);
    EXPECT_EQ(mode.bitdepth, 8u);
    // The palette holds exactly the 32 given colours, not padded out to 256.
    ASSERT_EQ(mode.palettesize, colours.size());
    for (std::size_t i = 0; i < colours.size(); ++i) {
        EXPECT_EQ(mode.palette[i * 4 + 0], colours[i].r);
        EXPECT_EQ(mode.palette[i * 4 + 1], colours[i].g);
        EXPECT_EQ(mode.palette[i * 4 + 2], colours[i].b);
        // Rgb8 carries no alpha, so every entry is written fully opaque.
        EXPECT_EQ(mode.palette[i * 4 + 3], 255);
    }
}

TEST(IndexedPng, RefusesWhatItCannotWrite) {
    TempDir tmp;
    const std::string path = base::genericText(tmp / "p.png");
    const std::vector<gfx::Rgb8> colours(16);
    bool ok = true;
    // A 2 x 3 picture needs 6 indices; only 5 are given, and the message states both numbers.
    EXPECT_EQ(
        capturedLog([&] { ok = gfx::saveIndexedPng(tmp / "p.png", Bytes(5), 2, 3, colours); }),
        "[error] " + path + ": 2 x 3 pixels expected, 5 given\n");
    EXPECT_FALSE(ok);
    // 257 colours are one more than an 8-bit index can reach; only the message's path prefix and
    // its single line are checked.
    const std::vector<gfx::Rgb8> tooMany(257);
    const std::string log =
        capturedLog([&] { ok = gfx::saveIndexedPng(tmp / "p.png", Bytes(6), 2, 3, tooMany); });
    EXPECT_EQ(log.rfind("[error] " + path + ": ", 0), 0u) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1);
    EXPECT_FALSE(ok);
    // Neither refused call leaves a file behind.
    EXPECT_FALSE(fs::exists(tmp / "p.png"));
}

TEST(RgbaPng, RoundTripKeepsEveryChannel) {
    TempDir tmp;
    gfx::RgbaPicture picture;
    picture.width = 3;
    picture.height = 2;
    // The values include zero and partial alpha with nonzero colour bits, such as 0x00FFFFFF, and
    // these too must come back unchanged.
    picture.pixels = {0xFF102030, 0x00FFFFFF, 0x80000000, 0x12345678, 0xFFFFFFFF, 0x01020304};
    ASSERT_TRUE(gfx::saveRgbaPng(tmp / "shot.png", picture));
    const auto loaded = gfx::loadRgbaPng(tmp / "shot.png");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->width, 3);
    EXPECT_EQ(loaded->height, 2);
    EXPECT_EQ(loaded->pixels, picture.pixels);
}

// The IHDR chunk's bit depth and colour type (bytes 24 and 25 of the file).
std::pair<int, int> depthAndColourType(const Bytes& png) {
    // After the 8 signature bytes come IHDR's 4-byte length and 4-byte type, then width at 16 and
    // height at 20, so depth is byte 24 and colour type byte 25; a shorter buffer gives -1, -1,
    // which never matches.
    if (png.size() < 26) return {-1, -1};
    return {png[24], png[25]};
}

// Pictures lodepng would otherwise store in a smaller format (palette, grey, RGB without alpha)
// are written as colour type 6 at 8 bits by both writers.
TEST(RgbaPng, AlwaysWrittenAsEightBitRgba) {
    TempDir tmp;
    // A lone black pixel, uniform grey, three opaque colours, full transparency, and one large
    // uniform picture.
    const gfx::RgbaPicture pictures[] = {
        {1, 1, {0xFF000000}},
        {2, 2, {0xFF808080, 0xFF808080, 0xFF808080, 0xFF808080}},
        {3, 1, {0xFF102030, 0xFF405060, 0xFF708090}},
        {2, 1, {0x00000000, 0xFFFFFFFF}},
        {348, 240, std::vector<std::uint32_t>(348 * 240, 0xFF223344)},
    };
    for (const gfx::RgbaPicture& picture : pictures) {
        SCOPED_TRACE(picture.width);
        // The in-memory encoding and the saved file are both checked, and the file is then read
        // back to its exact pixels.
        const std::optional<Bytes> encoded = gfx::encodeRgbaPng(picture);
        ASSERT_TRUE(encoded);
        EXPECT_EQ(depthAndColourType(*encoded), std::make_pair(8, 6));
        ASSERT_TRUE(gfx::saveRgbaPng(tmp / "shot.png", picture));
        EXPECT_EQ(depthAndColourType(*base::readFile(tmp / "shot.png")), std::make_pair(8, 6));
        EXPECT_EQ(gfx::loadRgbaPng(tmp / "shot.png")->pixels, picture.pixels);
    }
}

TEST(RgbaPng, DecodesAnyPngToPackedColours) {
    TempDir tmp;
    // Palette entry i of the made pictures is grey i * 8.
    writeBytes(tmp / "indexed.png", gfx_test::indexedPng(2, 1, [](unsigned x, unsigned) {
                   return static_cast<std::uint8_t>(x + 3);
               }));
    const auto loaded = gfx::loadRgbaPng(tmp / "indexed.png");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->pixels, (std::vector<std::uint32_t>{0xFF181818, 0xFF202020}));
}

TEST(RgbaPng, WritingWhereNoFolderIsFails) {
    TempDir tmp;
    gfx::RgbaPicture picture{1, 1, {0xFF000000}};
    bool ok = true;
    const std::string log =
        capturedLog([&] { ok = gfx::saveRgbaPng(tmp / "missing/shot.png", picture); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(log, "[error] " + base::genericText(tmp / "missing/shot.png") + ": " +
                       lodepng_error_text(79) + "\n");
}

// Broken files for the loaders: each case gives exactly its one message and no picture.
struct BrokenPng {
    const char* name;
    Bytes bytes;
    std::string indexedMessage;  // after "[error] <path>"
    std::string rgbaMessage;     // empty: the RGBA loader reads it
};

std::vector<BrokenPng> brokenPngs() {
    // A valid 8 x 8 indexed picture with index x ^ y, from which the broken cases below are cut.
    const Bytes good = gfx_test::indexedPng(
        8, 8, [](unsigned x, unsigned y) { return static_cast<std::uint8_t>(x ^ y); });
    // Only the first half of the bytes, so the file ends before its pixel data does.
    Bytes truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    Bytes badCrc = good;
    // One flipped bit makes the header fail its CRC check, which the table expects as decoder code
    // 57.
    badCrc[30] ^= 0x40;  // inside the header chunk's data
    Bytes badData = good;
    // Twenty bytes before the end falls within the compressed pixel data, ahead of the closing
    // chunk.
    badData[good.size() - 20] ^= 0xFF;  // inside the compressed pixel data
    const std::string words = "this is only text and not a picture at all\n";
    const Bytes text(words.begin(), words.end());
    // A header claiming 8 x 2868903944 pixels, its CRC made right: the decoder would reserve
    // gigabytes before finding the pixel data short.
    Bytes huge = good;
    // Byte 20 is the top byte of the height, which was 8, so the height becomes 0xAB000008, that
    // is 2868903944.
    huge[20] = 0xAB;
    // The chunk starts at byte 8 with its length field; regenerating its CRC lets the header pass
    // its check, so the failure is the loaders' size message in the table.
    lodepng_chunk_generate_crc(&huge[8]);
    const std::string notPalette = ": not an 8-bit palette PNG";
    // Decoder failures are logged as the path, a colon and lodepng's own text for the code.
    auto decoderText = [](unsigned code) { return std::string(": ") + lodepng_error_text(code); };
    // An empty expected text leaves only the prefix and one-line checks; the last three are valid
    // PNGs that only the indexed loader refuses.
    return {
        {"not a png", text, decoderText(28), decoderText(28)},
        {"shorter than a header", Bytes(text.begin(), text.begin() + 10), decoderText(27),
         decoderText(27)},
        {"empty", Bytes{}, decoderText(48), decoderText(48)},
        {"truncated", truncated, "", ""},
        {"header crc", badCrc, decoderText(57), decoderText(57)},
        {"pixel data", badData, "", ""},
        {"huge header", huge, ": picture of 8 x 2868903944 pixels is too large",
         ": picture of 8 x 2868903944 pixels is too large"},
        {"rgba", gfx_test::rgbaPng(4, 4), notPalette, ""},
        {"4-bit palette", gfx_test::fourBitPalettePng(4, 4), notPalette, ""},
        {"8-bit grey", gfx_test::encodePng(Bytes(16, 9), 4, 4, LCT_GREY, 8), notPalette, ""},
    };
}

TEST(IndexedPng, BrokenFilesGiveOneMessageAndNoPicture) {
    TempDir tmp;
    const std::string path = base::genericText(tmp / "p.png");
    for (const BrokenPng& c : brokenPngs()) {
        writeBytes(tmp / "p.png", c.bytes);
        std::optional<gfx::IndexedPicture> picture;
        const std::string log = capturedLog([&] { picture = gfx::loadIndexedPng(tmp / "p.png"); });
        EXPECT_FALSE(picture) << c.name;
        // rfind at position 0 checks that the log begins with the error tag and the path.
        EXPECT_EQ(log.rfind("[error] " + path + ": ", 0), 0u) << c.name << ": " << log;
        // Exactly one newline means exactly one message for the failure.
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << c.name << ": " << log;
        if (!c.indexedMessage.empty()) {
            EXPECT_EQ(log, "[error] " + path + c.indexedMessage + "\n") << c.name;
        }
    }
    std::optional<gfx::IndexedPicture> picture;
    // A missing file is reported once, by the failure to open it.
    EXPECT_EQ(capturedLog([&] { picture = gfx::loadIndexedPng(tmp / "none.png"); }),
              "[error] cannot open " + base::genericText(tmp / "none.png") + "\n");
    EXPECT_FALSE(picture);
}

TEST(RgbaPng, BrokenFilesGiveOneMessageAndNoPicture) {
    TempDir tmp;
    const std::string path = base::genericText(tmp / "p.png");
    for (const BrokenPng& c : brokenPngs()) {
        writeBytes(tmp / "p.png", c.bytes);
        std::optional<gfx::RgbaPicture> picture;
        const std::string log = capturedLog([&] { picture = gfx::loadRgbaPng(tmp / "p.png"); });
        // Whether this loader should accept a case is read from the indexed message starting with
        // ": not", which marks the three valid files that are not 8-bit palette PNGs; rgbaMessage
        // being empty does not decide it.
        if (c.indexedMessage.starts_with(": not")) {
            EXPECT_TRUE(picture) << c.name << ": " << log;  // any PNG is fine here
            continue;
        }
        EXPECT_FALSE(picture) << c.name;
        EXPECT_EQ(log.rfind("[error] " + path + ": ", 0), 0u) << c.name << ": " << log;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << c.name << ": " << log;
        if (!c.rgbaMessage.empty()) {
            EXPECT_EQ(log, "[error] " + path + c.rgbaMessage + "\n") << c.name;
        }
    }
    // The asset store names the missing file, then the loader says it could not read it.
    const std::string missing = base::genericText(tmp / "none.png");
    std::optional<gfx::RgbaPicture> picture;
    EXPECT_EQ(capturedLog([&] { picture = gfx::loadRgbaPng(tmp / "none.png"); }),
              "[error] cannot open " + missing + "\n[error] cannot read " + missing + "\n");
    EXPECT_FALSE(picture);
}

}  // namespace

#pragma once

#include <filesystem>

#include "gfx/core/picture.h"
#include "app/tools/crt_reference.h"

namespace app {

// How a GPU rendering of the CRT program agrees with the processor reference.
struct CrtComparison {
    int maxDifference = 0;       // largest channel difference in 1/255 steps
    long pixelsOverTwo = 0;      // pixels whose difference is above 2/255
    gfx::RgbaPicture reference;  // the reference at the GPU picture's size, opaque
    bool passes() const;         // fewer than one pixel in a thousand over 2/255
};

// Compares a GPU rendering of the CRT program over the whole of its size with crtReference of the
// source picture, pixel by pixel.
CrtComparison compareWithReference(const gfx::RgbaPicture& source, const gfx::RgbaPicture& gpu,
                                   const video::CrtConstants& constants = {});

// The CRT test: the picture filtered by the GPU at four sizes (3w x 3h, 1566 x 1080, 2w x 2h,
// 1000 x 690) and checked against the reference, with a verdict line per size and the GPU,
// reference and sharp pictures written to the folder. 0 when every size passes, else 1 (also where
// OpenGL 3.2 is missing). The constants are the reference's: only tests change them.
int crtTest(const std::filesystem::path& picturePath, const std::filesystem::path& outputDir,
            const video::CrtConstants& constants = {});

}  // namespace app

#pragma once

#include "gfx/core/picture.h"

namespace video {

// The constants of the CRT program. The defaults are the program's own; the CRT test can be handed
// a changed set to show that its comparison notices a wrong one.
struct CrtConstants {
    float curve = 0.015f;  // the "CURVE" uniform, single precision as the GPU gets it
    double blurScaleX = 0.30;
    double lowLumScan = 6.0;
    double hiLumScan = 8.0;
    double brightBoost = 1.25;
    double maskDark = 0.25;
    double maskFade = 0.8;
    double corner = 0.3;
};

// One output colour, each channel in 0..1.
struct CrtColour {
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
};

// The CRT program worked out on the processor in double precision, for output pixel (x, y) of an
// ow x oh rectangle, y counted from the top row: what the GPU should show there.
CrtColour crtReference(const gfx::RgbaPicture& picture, int x, int y, int ow, int oh,
                       const CrtConstants& constants = {});

}  // namespace video

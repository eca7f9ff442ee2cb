/*
 * Computes where a picture lands in a drawable and how the 2-D renderer path scales it.
 */
#include "video/scaling.h"

#include <algorithm>
#include <cmath>

namespace video {

OutputRect fitPicture(int drawableWidth, int drawableHeight, int width, int height) {
    OutputRect rect;
    if (width <= 0 || height <= 0 || drawableWidth <= 0 || drawableHeight <= 0) return rect;
    // For a 1920 x 1080 drawable and a 320 x 240 picture, scale = min(4.5, 6) = 4.5, giving 1440 x
    // 1080 at x 240, y 0.
    rect.scale = std::min(static_cast<double>(drawableHeight) / height,
                          static_cast<double>(drawableWidth) / width);
    rect.width = std::max(1, static_cast<int>(std::lround(rect.scale * width)));
    rect.height = std::max(1, static_cast<int>(std::lround(rect.scale * height)));
    rect.x = (drawableWidth - rect.width) / 2;
    rect.y = (drawableHeight - rect.height) / 2;
    return rect;
}

ScaleChoice chooseScaleMode(double scale, bool renderTargetsSupported) {
    // The tolerance absorbs floating-point error, so 1080 / 216 counts as a whole 5.
    if (std::fabs(scale - std::round(scale)) <= 0.000001 && scale >= 1.0) {
        return {ScaleMode::Integer, 0};
    }
    if (scale < 1.0) return {ScaleMode::Linear, 0};
    if (!renderTargetsSupported) return {ScaleMode::Linear, 0};
    return {ScaleMode::Prescaled, static_cast<int>(std::ceil(scale))};
}

}  // namespace video

#pragma once

namespace video {

// Where a picture of w x h goes in a drawable of W x H: scaled uniformly to the largest size that
// fits, square pixels, centred on black, never smaller than 1 x 1.
struct OutputRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    double scale = 0.0;
};
OutputRect fitPicture(int drawableWidth, int drawableHeight, int width, int height);

// How the 2-D renderer path scales: whole multiples with nearest neighbour; shrinking linearly;
// otherwise nearest neighbour up to the next whole multiple (prescaleFactor), then linearly down,
// which keeps pixels crisp without uneven rows.
enum class ScaleMode { Integer, Linear, Prescaled };
struct ScaleChoice {
    ScaleMode mode = ScaleMode::Linear;
    int prescaleFactor = 0;
};
ScaleChoice chooseScaleMode(double scale, bool renderTargetsSupported);

}  // namespace video

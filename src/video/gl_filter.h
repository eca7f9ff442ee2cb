#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace video {

struct GlFunctions;

// The GL objects that draw the picture: the CRT and sharp programs, an empty vertex array and the
// source texture. Built with the context current; destroyed while it still is.
class GlFilter {
  public:
    ~GlFilter();
    GlFilter(const GlFilter&) = delete;
    GlFilter& operator=(const GlFilter&) = delete;

    bool ready() const { return ready_; }

  private:
    GlFilter();
    friend std::unique_ptr<GlFilter> buildFilter();
    friend void drawFiltered(GlFilter& filter, const std::uint32_t* pixels, int width, int height,
                             int drawableWidth, int drawableHeight, int x, int y, int ow, int oh,
                             bool crt);
    friend std::optional<std::vector<std::uint32_t>> renderOffscreen(GlFilter& filter,
                                                                     const std::uint32_t* pixels,
                                                                     int width, int height,
                                                                     int outWidth, int outHeight,
                                                                     bool crt);

    std::unique_ptr<GlFunctions> gl_;
    unsigned crtProgram_ = 0;
    unsigned sharpProgram_ = 0;
    unsigned vertexArray_ = 0;
    unsigned texture_ = 0;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
    bool ready_ = false;
};

// Looks the GL functions up through SDL and builds both programs; logs and returns null when any
// of it is missing, so the caller can fall back to plain scaling.
std::unique_ptr<GlFilter> buildFilter();

// Draws a width x height picture of 0xAARRGGBB words into the rectangle (x, y from the top left,
// ow x oh) of a W x H drawable cleared to black: the CRT program when crt is on, else the sharp
// one.
void drawFiltered(GlFilter& filter, const std::uint32_t* pixels, int width, int height,
                  int drawableWidth, int drawableHeight, int x, int y, int ow, int oh, bool crt);

// Draws the picture over the whole of an offscreen W x H target and reads it back, top row first,
// alpha 0xFF. Fails when the target cannot be made (too large for the GL, say).
std::optional<std::vector<std::uint32_t>> renderOffscreen(GlFilter& filter,
                                                          const std::uint32_t* pixels, int width,
                                                          int height, int outWidth, int outHeight,
                                                          bool crt);

}  // namespace video

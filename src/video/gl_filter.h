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

    // Looks the GL functions up through SDL and compiles both programs; logs and returns null
    // when any of it is missing.
    static std::unique_ptr<GlFilter> build();

    // Draws a width x height picture of 0xAARRGGBB words into the rectangle (x, y from the top
    // left, ow x oh) of a W x H drawable cleared to black.
    void draw(const std::uint32_t* pixels, int width, int height, int drawableWidth,
              int drawableHeight, int x, int y, int ow, int oh, bool crt);

    // Renders into an offscreen W x H target and reads it back top row first, alpha 0xFF.
    std::optional<std::vector<std::uint32_t>> renderOffscreen(const std::uint32_t* pixels,
                                                              int width, int height, int outWidth,
                                                              int outHeight, bool crt);

  private:
    GlFilter();
    std::unique_ptr<GlFunctions> gl_;
    unsigned crtProgram_ = 0;
    unsigned sharpProgram_ = 0;
    unsigned vertexArray_ = 0;
    unsigned texture_ = 0;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
};

}  // namespace video

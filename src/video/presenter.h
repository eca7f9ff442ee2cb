#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gfx/core/picture.h"
#include "video/gl_filter.h"

namespace video {

// Owns the window and shows the finished picture once per frame: through the GL filter when an
// OpenGL 3.2 context is available, else through SDL's 2-D renderer with plain scaling.
class Presenter {
  public:
    Presenter() = default;
    ~Presenter();
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    bool createWindow(const char* title, int width, int height, bool hidden);

    // A width x height picture of 0xAARRGGBB words.
    void present(const std::uint32_t* pixels, int width, int height);
    void present(const gfx::RgbaPicture& picture) {
        present(picture.pixels.data(), picture.width, picture.height);
    }

    void setFullscreen(bool on);
    bool isFullscreen() const;
    bool toggleFullscreen();

    void setWindowIcon(const std::uint32_t* pixels, int width, int height);
    void setWindowIcon(const gfx::RgbaPicture& icon) {
        setWindowIcon(icon.pixels.data(), icon.width, icon.height);
    }
    void setWindowTitle(const std::string& title);

    void setCrt(bool on) { crt_ = on; }
    bool crt() const { return crt_; }
    bool usesOpenGl() const { return filter_ != nullptr; }
    // Whether the display's vertical sync paces presents (the swap interval or the renderer's
    // present-vsync flag took effect).
    bool vsyncRequested() const { return vsync_; }
    // The display's refresh rate in Hz, 60 when unknown.
    int refreshRate() const;

    std::optional<std::vector<std::uint32_t>> renderOffscreen(const std::uint32_t* pixels,
                                                              int width, int height, int outWidth,
                                                              int outHeight, bool crt);

    SDL_Window* window() const { return window_; }

  private:
    void presentWithRenderer(const std::uint32_t* pixels, int width, int height);
    void release();

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::unique_ptr<GlFilter> filter_;
    bool crt_ = false;
    bool vsync_ = false;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* streaming_ = nullptr;
    int streamingWidth_ = 0;
    int streamingHeight_ = 0;
    SDL_Texture* target_ = nullptr;
    int targetFactor_ = 0;
};

}  // namespace video

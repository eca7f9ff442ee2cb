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

// Owners of SDL handles: each frees its handle with the matching SDL call.
struct WindowDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
struct GlContextDeleter {
    void operator()(void* context) const { SDL_GL_DeleteContext(context); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};
struct TextureDeleter {
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};
struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using WindowHandle = std::unique_ptr<SDL_Window, WindowDeleter>;
using GlContextHandle = std::unique_ptr<void, GlContextDeleter>;
using RendererHandle = std::unique_ptr<SDL_Renderer, RendererDeleter>;
using TextureHandle = std::unique_ptr<SDL_Texture, TextureDeleter>;
using SurfaceHandle = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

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

    SDL_Window* window() const { return window_.get(); }

  private:
    void presentWithRenderer(const std::uint32_t* pixels, int width, int height);
    void release();

    // Declared in the order of making, so they are freed in reverse: the GL filter while its
    // context is current, the textures before their renderer, the window last.
    WindowHandle window_;
    RendererHandle renderer_;
    TextureHandle streaming_;
    TextureHandle target_;
    GlContextHandle context_;
    std::unique_ptr<GlFilter> filter_;
    bool crt_ = false;
    bool vsync_ = false;
    int streamingWidth_ = 0;
    int streamingHeight_ = 0;
    int targetFactor_ = 0;
    // Where the window was before fullscreen, to go back there without a window manager too.
    SDL_Rect windowed_{};
    bool hasWindowed_ = false;
};

}  // namespace video

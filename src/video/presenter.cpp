/*
 * Shows each finished frame in the window by one of two paths chosen in createWindow. The first is
 * an OpenGL 3.2 core context with the GL filter; the second is SDL's 2-D renderer with plain
 * scaling, used when the context or filter cannot be had. present does nothing until createWindow
 * succeeds. It fits the picture with fitPicture, then draws through drawFiltered or
 * presentWithRenderer, which keeps a streaming texture and, for prescaling, a target texture.
 * Fullscreen switching saves the windowed rectangle so leaving it restores size and position.
 */
#include "video/presenter.h"

#include <cstring>

#include "base/log.h"
#include "video/scaling.h"

namespace video {

Presenter::~Presenter() {
    release();
}

// Frees in a fixed order whatever the member declaration order, and leaves every handle empty so
// createWindow can call it before starting again.
void Presenter::release() {
    // The GL objects go while their context is still current.
    filter_.reset();
    context_.reset();
    target_.reset();
    streaming_.reset();
    renderer_.reset();
    window_.reset();
}

// Attributes must be set before the context is made; they ask for a 3.2 core, forward-compatible,
// double-buffered context.
bool Presenter::createWindow(const char* title, int width, int height, bool hidden) {
    release();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (hidden ? static_cast<Uint32>(SDL_WINDOW_HIDDEN) : 0u);

    window_.reset(SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                   height, flags | SDL_WINDOW_OPENGL));
    // The GL window is kept only with both a context and a complete filter. Otherwise the context
    // goes first, then the window, and a new window without the OpenGL flag is made for the
    // renderer path.
    if (window_ != nullptr) {
        context_.reset(SDL_GL_CreateContext(window_.get()));
        if (context_ == nullptr) {
            base::logMessage(base::kInfo, "no OpenGL 3.2 (%s): plain scaling, no CRT",
                             SDL_GetError());
        } else {
            SDL_GL_MakeCurrent(window_.get(), context_.get());
            // A return of 0 means the swap interval took; anything else leaves vsync_ false.
            vsync_ = SDL_GL_SetSwapInterval(1) == 0;
            filter_ = buildFilter();
            if (filter_ != nullptr) return true;
            context_.reset();
            base::logMessage(base::kInfo, "OpenGL shaders unavailable: plain scaling, no CRT");
        }
        window_.reset();
    }

    window_.reset(SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                   height, flags));
    if (window_ == nullptr) {
        base::logMessage(base::kError, "SDL_CreateWindow: %s", SDL_GetError());
        return false;
    }
    // An accelerated renderer with vsync is tried first, then a software one; both ask for target
    // textures, which prescaling needs.
    renderer_.reset(SDL_CreateRenderer(
        window_.get(), -1,
        SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE));
    if (renderer_ == nullptr) {
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1,
                                           SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE));
    }
    if (renderer_ == nullptr) {
        base::logMessage(base::kError, "SDL_CreateRenderer: %s", SDL_GetError());
        window_.reset();
        return false;
    }
    SDL_RendererInfo info;
    // vsync_ follows the flags the renderer reports, not the request, since it may not grant
    // present-vsync.
    vsync_ = SDL_GetRendererInfo(renderer_.get(), &info) == 0 &&
             (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    return true;
}

void Presenter::present(const std::uint32_t* pixels, int width, int height) {
    if (window_ == nullptr || pixels == nullptr || width <= 0 || height <= 0) return;
    if (filter_ != nullptr) {
        int drawableWidth = 0, drawableHeight = 0;
        // The drawable size is in pixels, which can exceed the window size on a high-DPI display
        // because the window allows it.
        SDL_GL_GetDrawableSize(window_.get(), &drawableWidth, &drawableHeight);
        const OutputRect rect = fitPicture(drawableWidth, drawableHeight, width, height);
        // An empty drawable gives an empty rectangle, and the frame is skipped without swapping.
        if (rect.width <= 0) return;
        drawFiltered(*filter_, pixels, width, height, drawableWidth, drawableHeight, rect.x, rect.y,
                     rect.width, rect.height, crt_);
        SDL_GL_SwapWindow(window_.get());
        return;
    }
    presentWithRenderer(pixels, width, height);
}

void Presenter::presentWithRenderer(const std::uint32_t* pixels, int width, int height) {
    int drawableWidth = 0, drawableHeight = 0;
    if (SDL_GetRendererOutputSize(renderer_.get(), &drawableWidth, &drawableHeight) != 0) return;
    const OutputRect rect = fitPicture(drawableWidth, drawableHeight, width, height);
    if (rect.width <= 0) return;
    // For a 320 x 200 picture in a 1920 x 1080 output the scale is 5.4. With render targets, the
    // picture goes nearest-neighbour to a 1920 x 1200 target (factor 6), then linearly down to
    // 1728 x 1080.
    const ScaleChoice choice =
        chooseScaleMode(rect.scale, SDL_RenderTargetSupported(renderer_.get()));

    bool recreated = false;
    // Remade only when the picture size changes; a failed creation zeroes the cached size so the
    // next frame tries again.
    if (streaming_ == nullptr || streamingWidth_ != width || streamingHeight_ != height) {
        streaming_.reset();
        streaming_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STREAMING, width, height));
        if (streaming_ == nullptr) {
            base::logMessage(base::kError, "SDL_CreateTexture: %s", SDL_GetError());
            streamingWidth_ = streamingHeight_ = 0;
            return;
        }
        streamingWidth_ = width;
        streamingHeight_ = height;
        recreated = true;
    }
    // The target is the picture times the factor, so it is remade when the factor or the streaming
    // texture changes; targetFactor_ stays 0 after a failed creation, forcing a retry.
    if (choice.mode == ScaleMode::Prescaled &&
        (target_ == nullptr || targetFactor_ != choice.prescaleFactor || recreated)) {
        target_.reset();
        target_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_TARGET, width * choice.prescaleFactor,
                                        height * choice.prescaleFactor));
        targetFactor_ = 0;
        if (target_ == nullptr) {
            base::logMessage(base::kError, "SDL_CreateTexture (target): %s", SDL_GetError());
            return;
        }
        SDL_SetTextureScaleMode(target_.get(), SDL_ScaleModeLinear);
        targetFactor_ = choice.prescaleFactor;
    }

    void* texturePixels = nullptr;
    int pitch = 0;
    // The pitch may exceed width * 4, so each row is copied to its own offset.
    if (SDL_LockTexture(streaming_.get(), nullptr, &texturePixels, &pitch) != 0) return;
    for (int row = 0; row < height; ++row) {
        std::memcpy(
            static_cast<std::uint8_t*>(texturePixels) + static_cast<std::size_t>(row) * pitch,
            pixels + static_cast<std::size_t>(row) * width, static_cast<std::size_t>(width) * 4);
    }
    SDL_UnlockTexture(streaming_.get());

    // The window is made the target before clearing, so the black bars land on screen and not in
    // the prescale target.
    SDL_SetRenderTarget(renderer_.get(), nullptr);
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer_.get());
    const SDL_Rect out = {rect.x, rect.y, rect.width, rect.height};
    switch (choice.mode) {
        case ScaleMode::Integer:
            SDL_SetTextureScaleMode(streaming_.get(), SDL_ScaleModeNearest);
            SDL_RenderCopy(renderer_.get(), streaming_.get(), nullptr, &out);
            break;
        case ScaleMode::Prescaled:
            SDL_SetTextureScaleMode(streaming_.get(), SDL_ScaleModeNearest);
            SDL_SetRenderTarget(renderer_.get(), target_.get());
            SDL_RenderCopy(renderer_.get(), streaming_.get(), nullptr, nullptr);
            SDL_SetRenderTarget(renderer_.get(), nullptr);
            SDL_RenderCopy(renderer_.get(), target_.get(), nullptr, &out);
            break;
        case ScaleMode::Linear:
            SDL_SetTextureScaleMode(streaming_.get(), SDL_ScaleModeLinear);
            SDL_RenderCopy(renderer_.get(), streaming_.get(), nullptr, &out);
            break;
    }
    SDL_RenderPresent(renderer_.get());
}

bool Presenter::isFullscreen() const {
    if (window_ == nullptr) return false;
    // SDL_WINDOW_FULLSCREEN_DESKTOP includes the plain fullscreen bit, so matching the whole mask
    // counts only desktop fullscreen.
    return (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
           SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void Presenter::setFullscreen(bool on) {
    // Returning when already in the wanted state keeps the saved windowed rectangle from being
    // overwritten.
    if (window_ == nullptr || on == isFullscreen()) return;
    SDL_Window* window = window_.get();
    if (on) {
        SDL_GetWindowPosition(window, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window, &windowed_.w, &windowed_.h);
        hasWindowed_ = true;
        // Without a window manager nobody answers the fullscreen request: the window would keep
        // its size while SDL draws for the whole screen, cropping the picture. Covering the
        // screen first makes the two agree; a window manager then simply takes over.
        const int display = SDL_GetWindowDisplayIndex(window);
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) == 0) {
            SDL_SetWindowBordered(window, SDL_FALSE);
            SDL_SetWindowPosition(window, bounds.x, bounds.y);
            SDL_SetWindowSize(window, bounds.w, bounds.h);
        }
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowBordered(window, SDL_TRUE);
        // hasWindowed_ is false until a first switch to fullscreen, so there is nothing to restore
        // before then.
        if (hasWindowed_) {
            SDL_SetWindowSize(window, windowed_.w, windowed_.h);
            SDL_SetWindowPosition(window, windowed_.x, windowed_.y);
        }
    }
}

bool Presenter::toggleFullscreen() {
    // Reports the state read back afterwards, not the requested one.
    setFullscreen(!isFullscreen());
    return isFullscreen();
}

void Presenter::setWindowIcon(const std::uint32_t* pixels, int width, int height) {
    if (window_ == nullptr || pixels == nullptr || width <= 0 || height <= 0) return;
    // Wraps the caller's pixels as rows of width * 4 bytes; the handle frees the surface when this
    // returns.
    const SurfaceHandle surface(
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(pixels), width, height, 32,
                                           width * 4, SDL_PIXELFORMAT_ARGB8888));
    if (surface == nullptr) return;
    SDL_SetWindowIcon(window_.get(), surface.get());
}

void Presenter::setWindowTitle(const std::string& title) {
    if (window_ != nullptr) SDL_SetWindowTitle(window_.get(), title.c_str());
}

int Presenter::refreshRate() const {
    SDL_DisplayMode mode;
    const int display = window_ != nullptr ? SDL_GetWindowDisplayIndex(window_.get()) : 0;
    // Falls back to 60 Hz when the mode query fails or reports 0 Hz.
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0) {
        return mode.refresh_rate;
    }
    return 60;
}

std::optional<std::vector<std::uint32_t>> Presenter::renderOffscreen(const std::uint32_t* pixels,
                                                                     int width, int height,
                                                                     int outWidth, int outHeight,
                                                                     bool crt) {
    // Only the GL path can render offscreen, so the renderer path gets nullopt.
    if (filter_ == nullptr) return std::nullopt;
    return video::renderOffscreen(*filter_, pixels, width, height, outWidth, outHeight, crt);
}

}  // namespace video

// What one filtered present costs on a machine without a GPU: a 348 x 240 game picture into a
// 1920 x 1080 window (the picture's rectangle is 1566 x 1080) through the CRT or the sharp
// program, on whatever OpenGL SDL finds; with no driver chosen it is the offscreen one (Mesa's
// software renderer through EGL, no X). Run with SDL_VIDEODRIVER=x11 under Xvfb to include the
// swap to a window. glFinish after each present makes the GL finish the frame inside the timing.
#include <SDL.h>
#include <SDL_opengl.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "gfx/core/png.h"
#include "video/presenter.h"

namespace {

// Processor seconds of the whole process, the renderer's worker threads included: on a busy
// machine the wall time says more about the neighbours than about the filter.
double processSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

using GlFinish = void(APIENTRY*)();
using GlGetString = const GLubyte*(APIENTRY*)(GLenum);

void BM_FilteredPresent1080p(benchmark::State& state) {
    const bool crt = state.range(0) != 0;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    {
        const auto picture =
            gfx::loadRgbaPng(std::string(KLATTERBY_FIXTURES) + "/video/first_room.png");
        video::Presenter presenter;
        if (!picture || !presenter.createWindow("Klatterby", 1920, 1080, true) ||
            !presenter.usesOpenGl()) {
            state.SkipWithError("no picture or no OpenGL 3.2");
        } else {
            const auto finish = reinterpret_cast<GlFinish>(SDL_GL_GetProcAddress("glFinish"));
            const auto getString =
                reinterpret_cast<GlGetString>(SDL_GL_GetProcAddress("glGetString"));
            int width = 0, height = 0;
            SDL_GL_GetDrawableSize(presenter.window(), &width, &height);
            presenter.setCrt(crt);
            const double cpuBefore = processSeconds();
            for (auto _ : state) {
                presenter.present(*picture);
                finish();
            }
            state.counters["cpu_ms_per_frame"] =
                (processSeconds() - cpuBefore) * 1000.0 / static_cast<double>(state.iterations());
            state.SetLabel(std::string(SDL_GetCurrentVideoDriver()) + ", " +
                           reinterpret_cast<const char*>(getString(GL_RENDERER)) + ", " +
                           std::to_string(width) + "x" + std::to_string(height) +
                           (crt ? ", crt" : ", sharp"));
        }
    }
    SDL_Quit();
}
BENCHMARK(BM_FilteredPresent1080p)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("crt")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

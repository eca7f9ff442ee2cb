// Under LeakSanitizer, Mesa's drivers unloaded at exit show up as leaks from unknown modules;
// keeping them loaded lets the leak report name them (and stay quiet where they are fine).
#if !defined(__SANITIZE_ADDRESS__) && defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KLATTERBY_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(KLATTERBY_ASAN)
#include <dlfcn.h>

#include <initializer_list>

namespace {
__attribute__((constructor)) void keepGraphicsDriversLoaded() {
    for (const char* name :
         {"libGLX_mesa.so.0", "libEGL_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
        dlopen(name, RTLD_LAZY | RTLD_NODELETE);
    }
}
}  // namespace
#endif

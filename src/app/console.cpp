#include "app/console.h"

#ifdef _WIN32
#include <windows.h>

#include <cstdio>
#endif

namespace app {

#ifdef _WIN32
namespace {

// Points a standard stream that had no handle at the console just attached.
void reopenOnConsole(std::FILE* stream, int descriptor) {
    if (std::freopen("CONOUT$", "w", stream) != nullptr) return;
#if defined(__MINGW32__) && !defined(_UCRT)
    // Some C runtimes (Wine's msvcrt) refuse to reopen a stream that began without a descriptor,
    // as a windowed program's standard streams do; given its usual one, the stream reopens.
    stream->_file = descriptor;
    std::freopen("CONOUT$", "w", stream);
#else
    (void)descriptor;
#endif
}

}  // namespace
#endif

void attachConsole() {
#ifdef _WIN32
    auto valid = [](DWORD which) {
        HANDLE handle = GetStdHandle(which);
        return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
               GetFileType(handle) != FILE_TYPE_UNKNOWN;
    };
    const bool outValid = valid(STD_OUTPUT_HANDLE);
    const bool errValid = valid(STD_ERROR_HANDLE);
    if (outValid && errValid) return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    if (!outValid) reopenOnConsole(stdout, 1);
    if (!errValid) reopenOnConsole(stderr, 2);
#endif
}

}  // namespace app

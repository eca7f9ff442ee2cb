#include "app/console.h"

#ifdef _WIN32
#include <windows.h>

#include <cstdio>
#endif

namespace app {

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
    if (!outValid) std::freopen("CONOUT$", "w", stdout);
    if (!errValid) std::freopen("CONOUT$", "w", stderr);
#endif
}

}  // namespace app

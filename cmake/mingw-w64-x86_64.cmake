# Cross build for 64-bit Windows with Debian's mingw-w64 (the win32 thread model).
# KLATTERBY_DEPS names the folder of the third-party libraries built by scripts/windows_deps.sh.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triple}-gcc)
set(CMAKE_CXX_COMPILER ${triple}-g++)
set(CMAKE_RC_COMPILER ${triple}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${triple})
if(KLATTERBY_DEPS)
    list(APPEND CMAKE_FIND_ROOT_PATH ${KLATTERBY_DEPS})
    # pkg-config looks only at the cross-built libraries, never at the machine's own.
    set(ENV{PKG_CONFIG_LIBDIR} ${KLATTERBY_DEPS}/lib/pkgconfig)
    set(ENV{PKG_CONFIG_PATH} "")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

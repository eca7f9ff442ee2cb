# The Windows archive, made by `cpack` in the build folder as klatterby-VERSION-win64.zip: the
# program, the DLLs it loads, the README and every licence, in one folder a player unpacks and
# starts klatterby.exe from. KLATTERBY_DEPS is the folder of scripts/windows_deps.sh.
if(NOT IS_DIRECTORY "${KLATTERBY_DEPS}")
    message(FATAL_ERROR "the Windows build needs -DKLATTERBY_DEPS=<folder of windows_deps.sh>")
endif()

install(TARGETS klatterby RUNTIME DESTINATION .)

# libadplug and libbinio as DLLs (LGPL: a player may replace them), and the compiler's C++
# runtime that the program and both of them share.
file(GLOB lgpl_dlls ${KLATTERBY_DEPS}/bin/*.dll)
set(runtime_dlls)
foreach(name libstdc++-6.dll libgcc_s_seh-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${name}
                    OUTPUT_VARIABLE dll OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${dll}" OR NOT EXISTS "${dll}")
        message(FATAL_ERROR "the compiler has no ${name}")
    endif()
    list(APPEND runtime_dlls ${dll})
endforeach()
# Shipped without their debugging symbols (the C++ runtime is 24 MB with them, 2 MB without).
set(dll_dir ${CMAKE_BINARY_DIR}/dlls)
set(stripped_dlls)
foreach(dll ${lgpl_dlls} ${runtime_dlls})
    get_filename_component(name ${dll} NAME)
    add_custom_command(OUTPUT ${dll_dir}/${name}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${dll_dir}
        COMMAND ${CMAKE_STRIP} --strip-unneeded -o ${dll_dir}/${name} ${dll}
        DEPENDS ${dll}
        VERBATIM)
    list(APPEND stripped_dlls ${dll_dir}/${name})
endforeach()
add_custom_target(windows_dlls ALL DEPENDS ${stripped_dlls})
add_dependencies(klatterby windows_dlls)
install(FILES ${stripped_dlls} DESTINATION .)

# Texts with the extension Windows opens them by.
foreach(doc README CHANGELOG LICENSE-content THIRD-PARTY)
    install(FILES ${doc}.md DESTINATION . RENAME ${doc}.txt)
endforeach()
install(FILES LICENSE DESTINATION . RENAME LICENSE.txt)
install(DIRECTORY ${KLATTERBY_DEPS}/licenses/ DESTINATION licenses)
# The compiler's runtime DLLs and start-up code, as Debian's mingw-w64 packages describe them.
set(gcc_runtime_copyright /usr/share/doc/gcc-mingw-w64-x86-64-win32-runtime/copyright)
set(mingw_copyright /usr/share/doc/mingw-w64-common/copyright)
install(FILES ${gcc_runtime_copyright} DESTINATION licenses RENAME gcc-runtime.txt)
install(FILES /usr/share/common-licenses/GPL-3 DESTINATION licenses RENAME GPL-3.txt)
install(FILES ${mingw_copyright} DESTINATION licenses RENAME mingw-w64-runtime.txt)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME klatterby)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME klatterby-${PROJECT_VERSION}-win64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)

# Installs the build into a fresh temporary prefix (through DESTDIR, as packagers do) and checks
# what a desktop needs: the program runs, the manual page, icons, and a desktop entry and AppStream
# metadata that pass their validators. Skipped (the test's skip pattern) without the validators.
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
find_program(APPSTREAMCLI appstreamcli)
if(NOT DESKTOP_FILE_VALIDATE OR NOT APPSTREAMCLI)
    message(FATAL_ERROR "skipped: desktop-file-validate or appstreamcli is not installed")
endif()

set(stage ${WORK_DIR}/install_check)
file(REMOVE_RECURSE ${stage})
set(prefix /opt/klatterby-test)
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${stage}
                        ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
set(root ${stage}${prefix})

foreach(file bin/klatterby share/man/man6/klatterby.6
             share/applications/${APP_ID}.desktop share/metainfo/${APP_ID}.metainfo.xml)
    if(NOT EXISTS ${root}/${file})
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()
foreach(size 16 32 48 64 128 256)
    set(icon ${root}/share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
    if(NOT EXISTS ${icon})
        message(FATAL_ERROR "icon not installed: ${icon}")
    endif()
    # Width and height, big-endian at bytes 16..23 of the PNG header.
    file(READ ${icon} header OFFSET 16 LIMIT 8 HEX)
    math(EXPR expected "${size}" OUTPUT_FORMAT HEXADECIMAL)
    string(SUBSTRING ${expected} 2 -1 digits)
    string(LENGTH ${digits} length)
    while(length LESS 8)
        string(PREPEND digits 0)
        string(LENGTH ${digits} length)
    endwhile()
    if(NOT header STREQUAL "${digits}${digits}")
        message(FATAL_ERROR "icon ${icon} is not ${size}x${size} (header ${header})")
    endif()
endforeach()

execute_process(COMMAND ${root}/bin/klatterby --version RESULT_VARIABLE result
                OUTPUT_VARIABLE version)
if(NOT result EQUAL 0 OR NOT version MATCHES "^Klatterby")
    message(FATAL_ERROR "the installed program does not run: ${result} ${version}")
endif()

execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${root}/share/applications/${APP_ID}.desktop
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result EQUAL 0 OR NOT out STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate: ${out}")
endif()
execute_process(COMMAND ${APPSTREAMCLI} validate --no-net --no-color
                        ${root}/share/metainfo/${APP_ID}.metainfo.xml
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "appstreamcli validate: ${out}")
endif()
file(REMOVE_RECURSE ${stage})

# The Debian package, made by `cpack` in the build folder as klatterby_VERSION_amd64.deb.
#
# Its files are an install component of their own, left out of a plain `cmake --install`: Debian
# keeps games in /usr/games and compressed manual pages and documents in /usr/share, which a
# user's own install into a prefix does not want.
set(deb debian)
set(deb_doc share/doc/klatterby)
find_program(GZIP gzip REQUIRED)

# Compressed as Debian's tools compress: best ratio, no name or time stamp, so the package is
# the same from build to build.
set(KLATTERBY_DEB_DIR ${CMAKE_BINARY_DIR}/debian)
set(deb_man ${KLATTERBY_DEB_DIR}/klatterby.6.gz)
set(deb_changelog ${KLATTERBY_DEB_DIR}/changelog.gz)
set(deb_changes ${KLATTERBY_DEB_DIR}/CHANGELOG.md.gz)
set(deb_changelog_text ${KLATTERBY_DEB_DIR}/changelog)
add_custom_command(OUTPUT ${deb_man}
    COMMAND ${GZIP} -9nc ${KLATTERBY_MAN_PAGE} > ${deb_man}
    DEPENDS ${KLATTERBY_MAN_PAGE}
    VERBATIM)
add_custom_command(OUTPUT ${deb_changes}
    COMMAND ${GZIP} -9nc ${CMAKE_SOURCE_DIR}/CHANGELOG.md > ${deb_changes}
    DEPENDS ${CMAKE_SOURCE_DIR}/CHANGELOG.md
    VERBATIM)

# Debian's tools want a changelog of their own format beside the copyright file: one entry for
# this version, pointing at the project's CHANGELOG.md.
set(KLATTERBY_DEB_MAINTAINER "The Klatterby developers <klatterby@users.noreply.invalid>")
execute_process(COMMAND date -u -R -d "${KLATTERBY_RELEASE_DATE} 12:00:00"
                OUTPUT_VARIABLE deb_date OUTPUT_STRIP_TRAILING_WHITESPACE)
file(WRITE ${deb_changelog_text}
"klatterby (${PROJECT_VERSION}) unstable; urgency=medium

  * Release ${PROJECT_VERSION}; what it brought is in CHANGELOG.md.gz beside this file.

 -- ${KLATTERBY_DEB_MAINTAINER}  ${deb_date}
")
add_custom_command(OUTPUT ${deb_changelog}
    COMMAND ${GZIP} -9nc ${deb_changelog_text} > ${deb_changelog}
    DEPENDS ${deb_changelog_text}
    VERBATIM)
# The copyright file: what is under which licence, then the MIT licence itself.
file(READ dist/debian/copyright deb_copyright)
file(READ LICENSE deb_license)
file(WRITE ${KLATTERBY_DEB_DIR}/copyright "${deb_copyright}\n${deb_license}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS dist/debian/copyright LICENSE)
add_custom_target(debian_files ALL DEPENDS ${deb_man} ${deb_changelog} ${deb_changes})

install(TARGETS klatterby RUNTIME DESTINATION games COMPONENT ${deb} EXCLUDE_FROM_ALL)
install(FILES ${deb_man} DESTINATION share/man/man6 COMPONENT ${deb} EXCLUDE_FROM_ALL)
install(FILES dist/linux/${KLATTERBY_APP_ID}.desktop DESTINATION share/applications
        COMPONENT ${deb} EXCLUDE_FROM_ALL)
install(FILES ${KLATTERBY_METAINFO} DESTINATION share/metainfo COMPONENT ${deb} EXCLUDE_FROM_ALL)
install(DIRECTORY ${KLATTERBY_ICON_DIR} DESTINATION share/icons COMPONENT ${deb} EXCLUDE_FROM_ALL)
install(FILES ${KLATTERBY_DEB_DIR}/copyright ${deb_changelog} ${deb_changes} THIRD-PARTY.md
        DESTINATION ${deb_doc} COMPONENT ${deb} EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};${deb};/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_NAME klatterby)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${KLATTERBY_DEB_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KLATTERBY_DEB_MAINTAINER}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program needs, read from the binary by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "platform adventure with a town clock to mend")
# The long description; the summary above is its first line in the package.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Wobbert has to find the five stolen parts of the town clock and bring them
to Old Tock. Climb, jump, talk to the people of the town and carry the right
things to the right place; three slots are all the pockets he has.
.
Klatterby is a step-exact port of a 1990s DOS platform adventure with its own
complete content pack built in, an emulated FM sound chip for the music and
an optional CRT filter. It plays with the keyboard or a game controller, in a
window or fullscreen.")
include(CPack)

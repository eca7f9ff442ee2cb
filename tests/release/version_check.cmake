# The version is one number: the program's --version line and its manual page carry CMake's,
# CHANGELOG.md's newest entry names it with its date, and the AppStream metadata lists the same
# releases as the changelog, newest first, with the same dates.
execute_process(COMMAND ${KLATTERBY} --version OUTPUT_VARIABLE line RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT line STREQUAL "Klatterby (DOS remake) ${VERSION}\n")
    message(FATAL_ERROR "--version says '${line}', CMake has ${VERSION}")
endif()

file(STRINGS ${MAN_PAGE} title REGEX "^\\.TH ")
if(NOT title MATCHES "\"Klatterby ${VERSION}\"")
    message(FATAL_ERROR "the manual page's title line is '${title}', CMake has ${VERSION}")
endif()

# "## VERSION (DATE)" headings, in order.
file(STRINGS ${CHANGELOG} headings REGEX "^## ")
set(changelog)
foreach(heading ${headings})
    if(NOT heading MATCHES "^## ([0-9]+\\.[0-9]+\\.[0-9]+) \\(([0-9]+-[0-9]+-[0-9]+)\\)$")
        message(FATAL_ERROR "CHANGELOG.md: '${heading}' is not '## VERSION (YYYY-MM-DD)'")
    endif()
    list(APPEND changelog "${CMAKE_MATCH_1} ${CMAKE_MATCH_2}")
endforeach()
list(GET changelog 0 newest)
if(NOT newest STREQUAL "${VERSION} ${DATE}")
    message(FATAL_ERROR "CHANGELOG.md's newest entry is ${newest}, CMake has ${VERSION} ${DATE}")
endif()

file(STRINGS ${METAINFO} releases REGEX "<release ")
set(metainfo)
foreach(release ${releases})
    string(REGEX MATCH "version=\"([^\"]+)\" date=\"([^\"]+)\"" found "${release}")
    list(APPEND metainfo "${CMAKE_MATCH_1} ${CMAKE_MATCH_2}")
endforeach()
if(NOT metainfo STREQUAL changelog)
    message(FATAL_ERROR "the metadata's releases (${metainfo}) are not the changelog's (${changelog})")
endif()

# Plays the content pack's world from a new game to the ending. The route ends with
# "expect ending", so "route complete" means the game was won; the program must also exit with 0
# (a leak report at exit makes it fail).
#   MODE=search: the autopilot searches every route; the steps it finds must be the recorded ones.
#   MODE=replay: the recorded steps are replayed and the route's last line is checked at the end
#                (the sanitizer pass, where the search alone would take minutes).
# After an intended change to the world or the route, copy the new step file over the recorded one.
if(MODE STREQUAL "replay")
    file(READ ${ROUTE} route)
    string(REGEX REPLACE "\n[^\n]*\n*$" "\n" head "${route}")
    string(REGEX MATCHALL "\n" newlines "${head}")
    list(LENGTH newlines lines_before)
    math(EXPR last_line "${lines_before} + 1")
    set(extra --resume ${RECORDED} --from-line ${last_line})
elseif(NOT MODE STREQUAL "search")
    message(FATAL_ERROR "MODE must be search or replay")
endif()
execute_process(COMMAND ${KLATTERBY} --data ${DATA} --autopilot ${ROUTE} ${extra} --out ${STEPS}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the play-through exited with ${result}")
endif()
if(NOT out MATCHES "route complete: [0-9]+ steps")
    message(FATAL_ERROR "the play-through did not complete its route")
endif()
if(out MATCHES "FAILED|expect failed|simulation stopped" OR err MATCHES "Sanitizer")
    message(FATAL_ERROR "the play-through reported a failure")
endif()

# The steps without their header line, which names the route as it was given.
function(step_lines file var)
    file(READ ${file} text)
    string(REGEX REPLACE "^[^\n]*\n" "" text "${text}")
    set(${var} "${text}" PARENT_SCOPE)
endfunction()
step_lines(${STEPS} found)
step_lines(${RECORDED} recorded)
if(NOT found STREQUAL recorded)
    message(FATAL_ERROR "the steps in ${STEPS} differ from the recorded ${RECORDED}")
endif()

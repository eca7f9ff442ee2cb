# Lists the bubbles of the play-through's step file and compares them with the reviewed listing.
# A changed text or bubble place shows up here; after proof-reading the new listing, copy it over
# the reviewed file.
execute_process(COMMAND ${KLATTERBY} --data ${DATA} --list-bubbles ${LISTING} --start-steps ${STEPS}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the bubble listing failed (${result})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${LISTING} ${REVIEWED}
                RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
    message(FATAL_ERROR "${LISTING} differs from the reviewed ${REVIEWED}")
endif()

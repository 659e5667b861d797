# Plays SCENARIO twice with the same seed (`cmake -DGAME=... -DSCENARIO=... -DOUT=... -P`) and
# fails unless both runs pass and write the same tile-event log, byte for byte.
foreach(run first second)
  execute_process(COMMAND ${GAME} --headless --seed 7 --scenario ${SCENARIO} --tile-events ${OUT}-${run}.txt
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the ${run} run failed (${result}):\n${output}")
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}-first.txt ${OUT}-second.txt RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "the two runs' tile events differ: ${OUT}-first.txt, ${OUT}-second.txt")
endif()
file(STRINGS ${OUT}-first.txt events)
list(LENGTH events count)
message(STATUS "both runs passed with the same ${count} tile events")

# A library that calls another library's ProcessDesk<T>() must fail to link: with hidden symbols each library would
# otherwise make a set of T of its own, with no error.
file(REMOVE_RECURSE ${BINARY})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE}/tests/trading/core/processdesk -B ${BINARY} -G Ninja
                        -DTT_SOURCE=${SOURCE} RESULT_VARIABLE failed OUTPUT_QUIET ERROR_VARIABLE output)
if(failed)
  message(FATAL_ERROR "The probe's libraries could not be configured:\n${output}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} --target owner RESULT_VARIABLE failed
                OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(failed)
  message(FATAL_ERROR "The library that defines the set did not build:\n${output}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} --target stranger RESULT_VARIABLE failed
                OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT failed)
  message(FATAL_ERROR "A second library linked a ProcessDesk<Probe>() of its own: it makes a second set of managers")
endif()
if(NOT output MATCHES "undefined[^\n]*ProcessDesk")
  message(FATAL_ERROR "The second library failed for another reason than the undefined set:\n${output}")
endif()

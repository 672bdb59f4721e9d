# Runs the folder check on the small tree beside this file: alpha and beta include each other
# (gamma only one way; platform, which includes gamma, is no game folder) and beta<->gamma is
# listed as still to untie although it is not. The check must fail and name exactly those.
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_CURRENT_LIST_DIR}/two-way "-DKNOWN=beta<->gamma"
                        -P ${CHECK}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(all "${out}${err}")
if(result EQUAL 0)
  message(FATAL_ERROR "The check passed a tree with a two-way pair:\n${all}")
endif()
foreach(want "Two ways: alpha and beta include each other: alpha/A.h includes beta/B.h, and beta/B.cpp includes alpha/A.h"
             "Two ways: beta<->gamma is listed as still to untie but no longer includes both ways")
  string(FIND "${all}" "${want}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "The check did not say \"${want}\":\n${all}")
  endif()
endforeach()
string(REGEX MATCHALL "Two ways: " lines "${all}")
list(LENGTH lines n)
if(NOT n EQUAL 2)
  message(FATAL_ERROR "The check named ${n} problems, not 2:\n${all}")
endif()

# SPDX-License-Identifier: MIT
# Builds with a malformed SOURCE in every slot: the build must fail, write no OUT, and its
# message (echoed for the test's pattern) must name the file and line.
file(REMOVE ${OUT})
execute_process(COMMAND ${ARTFILE} build ${OUT} ${SOURCE} ${SOURCE} ${SOURCE} ${SOURCE}
  RESULT_VARIABLE result ERROR_VARIABLE errors)
message("${errors}")
if(result EQUAL 0)
  message(FATAL_ERROR "malformed source was accepted")
endif()
if(EXISTS ${OUT})
  message(FATAL_ERROR "a failed build left ${OUT} behind")
endif()

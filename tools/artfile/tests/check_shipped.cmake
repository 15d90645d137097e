# SPDX-License-Identifier: MIT
# Rebuilds the art file from SOURCES into OUT and compares it with SHIPPED.
execute_process(COMMAND ${ARTFILE} build ${OUT} ${SOURCES} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "korvan-artfile build failed (${result})")
endif()
file(SIZE ${OUT} size)
if(NOT size EQUAL 96000)
  message(FATAL_ERROR "built art file is ${size} bytes, expected 96000")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${SHIPPED} RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "${SHIPPED} does not match its sources; rebuild it (docs/art-file.md)")
endif()

# SPDX-License-Identifier: MIT
# Builds SOURCE into all four records of OUT and checks the bytes of a few telling cells.
execute_process(COMMAND ${ARTFILE} build ${OUT} ${SOURCE} ${SOURCE} ${SOURCE} ${SOURCE}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "korvan-artfile build failed (${result})")
endif()
file(SIZE ${OUT} size)
if(NOT size EQUAL 96000)
  message(FATAL_ERROR "art file is ${size} bytes, expected 96000")
endif()
# offset, expected hex bytes, what they are
set(cases
  0 "ce9f7c2e" "cells (1,1) and (2,1): code 206 on 0x9F (blink bit set), then a | cell on 0x2E"
  3998 "4101" "cell (80,25), the piece's last"
  4000 "2000" "first cell below the piece: blank"
  23998 "2000" "last cell of record 1"
  24000 "ce9f" "record 2 starts right after record 1"
  72000 "ce9f" "record 4")
while(cases)
  list(POP_FRONT cases offset expected what)
  string(LENGTH "${expected}" hexDigits)
  math(EXPR bytes "${hexDigits} / 2")
  file(READ ${OUT} actual OFFSET ${offset} LIMIT ${bytes} HEX)
  if(NOT actual STREQUAL expected)
    message(FATAL_ERROR "offset ${offset} (${what}): got ${actual}, expected ${expected}")
  endif()
endwhile()

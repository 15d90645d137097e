# SPDX-License-Identifier: MIT
# The scene commands of korvan-artfile and korvan-assets from the command line: a source
# through .XB and back, a built-in font through PSF2, BDF and back, and uncrunch and crunch
# with SAUCE records. Run with -DARTFILE, -DASSETS, -DSOURCE (a .kvs) and -DWORK.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "failed (${status}): ${ARGN}\n${err}")
  endif()
endfunction()

function(same a b)
  file(SHA256 ${a} ha)
  file(SHA256 ${b} hb)
  if(NOT ha STREQUAL hb)
    message(FATAL_ERROR "${a} and ${b} differ")
  endif()
endfunction()

run(${ARTFILE} export ${SOURCE} ${WORK}/piece.xb --font 4)
run(${ARTFILE} import ${WORK}/piece.xb ${WORK}/piece.kvs)
same(${SOURCE} ${WORK}/piece.kvs)

run(${ASSETS} export Font2 ${WORK}/font2.psf)
run(${ARTFILE} font-import ${WORK}/font2.psf ${WORK}/font2.bdf --name "Hollow Circuit")
run(${ARTFILE} font-export ${WORK}/font2.bdf ${WORK}/again.psf)
same(${WORK}/font2.psf ${WORK}/again.psf)
run(${ASSETS} export Font2 ${WORK}/font2.f16)
file(SIZE ${WORK}/font2.f16 size)
if(NOT size EQUAL 4096)
  message(FATAL_ERROR "font2.f16 has ${size} bytes")
endif()

run(${ASSETS} export HelpScreen ${WORK}/help.cru)
run(${ASSETS} uncrunch ${WORK}/help.cru ${WORK}/help.bin)
run(${ASSETS} crunch ${WORK}/help.bin ${WORK}/again.cru)
run(${ASSETS} uncrunch ${WORK}/again.cru ${WORK}/again.bin)
same(${WORK}/help.bin ${WORK}/again.bin)
run(${ASSETS} export HelpScreen ${WORK}/built-in.bin)
run(${ARTFILE} import ${WORK}/built-in.bin ${WORK}/built-in.kvs)


execute_process(COMMAND ${ARTFILE} import ${WORK}/piece.xb ${WORK}/unused.kvs --bogus
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
if(NOT status EQUAL 2)
  message(FATAL_ERROR "an unknown option gave status ${status}, not 2")
endif()

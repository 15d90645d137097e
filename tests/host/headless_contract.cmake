# SPDX-License-Identifier: MIT
# Runs korvan --headless on small scripts and checks exit codes and outputs.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run_script name text expected_code)
  file(WRITE ${WORK}/${name}.txt "${text}")
  execute_process(COMMAND ${KORVAN} --headless --script ${WORK}/${name}.txt --data ${DATA}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL expected_code)
    message(FATAL_ERROR "${name}: exit code ${code}, expected ${expected_code}\n${out}\n${err}")
  endif()
  set(last_out "${out}" PARENT_SCOPE)
  set(last_err "${err}" PARENT_SCOPE)
endfunction()

run_script(refused "wait 10\nkey Nope\n" 2)
if(NOT last_err MATCHES "line 2: unknown key name 'Nope'")
  message(FATAL_ERROR "refused: ${last_err}")
endif()

run_script(unwritable_gif "wait 10\nrecord /no/such/dir/x.gif\nwait 10\nstop\n" 2)
if(NOT last_err MATCHES "line 2: cannot write /no/such/dir/x.gif")
  message(FATAL_ERROR "unwritable_gif: ${last_err}")
endif()

run_script(over "wait 50\n" 125)
if(NOT last_err MATCHES "still running")
  message(FATAL_ERROR "over: ${last_err}")
endif()

# The same script twice gives identical dumps.
set(walk "key Enter\nwait 1500\nkey Space\nwait 2500\nkey Space\nidle\nkey Down Enter\nidle\nkey Enter\nidle\nkey PgDn Down\nwait 700\ndump ${WORK}/DUMP\n")
string(REPLACE "DUMP" "first.json" walk1 "${walk}")
string(REPLACE "DUMP" "second.json" walk2 "${walk}")
run_script(walk1 "${walk1}" 125)
run_script(walk2 "${walk2}" 125)
file(SHA256 ${WORK}/first.json first)
file(SHA256 ${WORK}/second.json second)
if(NOT first STREQUAL second)
  message(FATAL_ERROR "the same script gave different dumps")
endif()

# Scripts that are not files of a sane size are refused before anything runs; /dev/stdin
# (a pipe) works.
function(expect_refused name script reason)
  execute_process(COMMAND ${KORVAN} --headless --script ${script} --data ${DATA}
                  RESULT_VARIABLE code ERROR_VARIABLE err TIMEOUT 20)
  if(NOT code EQUAL 2 OR NOT err MATCHES "cannot read script .*: ${reason}")
    message(FATAL_ERROR "${name}: exit code ${code}: ${err}")
  endif()
endfunction()
expect_refused(directory ${WORK} "it is a directory")
expect_refused(device /dev/zero "not a file, a pipe or a terminal")
string(REPEAT "# a comment line to fill the script\n" 480000 filler)  # 17 MB
file(WRITE ${WORK}/huge.txt "${filler}")
expect_refused(huge-file ${WORK}/huge.txt "larger than 16 MB")
execute_process(COMMAND yes "# filler"
                COMMAND ${KORVAN} --headless --script /dev/stdin --data ${DATA}
                RESULTS_VARIABLE codes ERROR_VARIABLE err TIMEOUT 20)
list(GET codes 1 code)
if(NOT code EQUAL 2 OR NOT err MATCHES "cannot read script /dev/stdin: larger than 16 MB")
  message(FATAL_ERROR "endless pipe: exit code ${code}: ${err}")
endif()
file(WRITE ${WORK}/piped.txt "wait 10\n")
execute_process(COMMAND ${KORVAN} --headless --script /dev/stdin --data ${DATA}
                INPUT_FILE ${WORK}/piped.txt RESULT_VARIABLE code ERROR_VARIABLE err)
if(NOT code EQUAL 125)
  message(FATAL_ERROR "script on standard input: exit code ${code}: ${err}")
endif()

# Messages show the script's bytes, never send its escape sequences to the terminal.
string(ASCII 27 esc)
run_script(escapes "${esc}[2Jfly\n" 2)
if(last_err MATCHES "${esc}" OR NOT last_err MATCHES "unknown command '\\\\x1b\\[2Jfly'")
  message(FATAL_ERROR "escapes: ${last_err}")
endif()

# A dump or screenshot that cannot be written names the script and line, with no message of
# libpng's own.
run_script(unwritable "idle\ndump ${WORK}/no/such/dir/state.json\n" 2)
if(NOT last_err STREQUAL "korvan: ${WORK}/unwritable.txt: line 2: cannot write ${WORK}/no/such/dir/state.json: cannot make a file in the folder ${WORK}/no/such/dir: No such file or directory\n")
  message(FATAL_ERROR "unwritable dump: ${last_err}")
endif()
# A FIFO where the picture would go is refused at once, never opened, and left as it is.
execute_process(COMMAND mkfifo ${WORK}/fifo.png RESULT_VARIABLE made)
if(made EQUAL 0)
  run_script(fifo "idle\nscreenshot ${WORK}/fifo.png\n" 2)
  if(NOT last_err STREQUAL "korvan: ${WORK}/fifo.txt: line 2: cannot write ${WORK}/fifo.png: it is a FIFO, not a regular file; left as it is\n")
    message(FATAL_ERROR "screenshot to a FIFO: ${last_err}")
  endif()
  if(IS_DIRECTORY ${WORK}/fifo.png OR NOT EXISTS ${WORK}/fifo.png)
    message(FATAL_ERROR "screenshot to a FIFO: the FIFO was replaced")
  endif()
endif()

# A standard output that cannot take what is written: a message and a non-zero exit code.
execute_process(COMMAND ${KORVAN} --help OUTPUT_FILE /dev/full RESULT_VARIABLE code
                ERROR_VARIABLE err)
if(NOT code EQUAL 2 OR NOT err MATCHES "cannot write to standard output")
  message(FATAL_ERROR "--help to a full device: exit code ${code}: ${err}")
endif()
file(WRITE ${WORK}/closing.txt
  "key Enter\nwait 1500\nkey Space\nwait 2500\nkey Space\nidle\nkey Esc\nidle\nkey Space\nwait 3000\n")
execute_process(COMMAND ${KORVAN} --headless --script ${WORK}/closing.txt --data ${DATA}
                OUTPUT_FILE /dev/full RESULT_VARIABLE code ERROR_VARIABLE err)
if(NOT code EQUAL 2 OR NOT err MATCHES "cannot write to standard output")
  message(FATAL_ERROR "closing line to a full device: exit code ${code}: ${err}")
endif()

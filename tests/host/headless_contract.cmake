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

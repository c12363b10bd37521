# Runs HEADLESS on SCRIPT (a path that cannot be read as a script: a directory, a missing file) in a
# fresh WORK_DIR: the host must refuse it before the engine starts, with exit status 2, nothing on
# standard output and "cannot read" on standard error.
foreach(var HEADLESS SCRIPT WORK_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_unreadable: ${var} not set")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
execute_process(
  COMMAND "${HEADLESS}" "${SCRIPT}"
  WORKING_DIRECTORY "${WORK_DIR}"
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  RESULT_VARIABLE rc)
if(NOT rc STREQUAL "2" OR NOT out STREQUAL "" OR NOT err MATCHES "^nurva-headless: cannot read ")
  message(FATAL_ERROR "script ${SCRIPT}: exit status ${rc} (expected 2)\nstandard output:\n${out}\n"
                      "standard error:\n${err}")
endif()

# Runs one scenario: HEADLESS on SCENARIO_DIR/NAME.cmd in a fresh WORK_DIR (holding a copy of the
# files in NAME.files/ when there is one); compares standard output with NAME.out (exactly), the exit
# status with NAME.rc (default 0) and each file of NAME.expect/ with the same file in WORK_DIR.
# With KEEP_WORK_DIR set, WORK_DIR is used as an earlier run left it (a second run of a model).
foreach(var HEADLESS SCENARIO_DIR NAME WORK_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_scenario: ${var} not set")
  endif()
endforeach()

set(cmd "${SCENARIO_DIR}/${NAME}.cmd")
set(expected_out "${SCENARIO_DIR}/${NAME}.out")
if(NOT EXISTS "${cmd}" OR NOT EXISTS "${expected_out}")
  message(FATAL_ERROR "scenario ${NAME}: ${NAME}.cmd and ${NAME}.out are both needed")
endif()

set(expected_rc 0)
if(EXISTS "${SCENARIO_DIR}/${NAME}.rc")
  file(READ "${SCENARIO_DIR}/${NAME}.rc" expected_rc)
  string(STRIP "${expected_rc}" expected_rc)
endif()
set(extra_args "")
if(EXISTS "${SCENARIO_DIR}/${NAME}.args")
  file(READ "${SCENARIO_DIR}/${NAME}.args" extra_args)
  string(STRIP "${extra_args}" extra_args)
  separate_arguments(extra_args UNIX_COMMAND "${extra_args}")
endif()

if(NOT KEEP_WORK_DIR)
  file(REMOVE_RECURSE "${WORK_DIR}")
endif()
file(MAKE_DIRECTORY "${WORK_DIR}")
# NAME.files/: files the scenario finds in its working directory (start-up and command files).
if(IS_DIRECTORY "${SCENARIO_DIR}/${NAME}.files")
  file(COPY "${SCENARIO_DIR}/${NAME}.files/" DESTINATION "${WORK_DIR}")
endif()
execute_process(
  COMMAND "${HEADLESS}" ${extra_args} "${cmd}"
  WORKING_DIRECTORY "${WORK_DIR}"
  OUTPUT_VARIABLE actual
  ERROR_VARIABLE errors
  RESULT_VARIABLE rc)

file(READ "${expected_out}" expected)
file(WRITE "${WORK_DIR}/${NAME}.actual" "${actual}")
set(failed FALSE)
if(NOT actual STREQUAL expected)
  message(SEND_ERROR "scenario ${NAME}: standard output differs from ${expected_out}\n"
                     "actual output kept in ${WORK_DIR}/${NAME}.actual; compare with\n"
                     "  diff ${expected_out} ${WORK_DIR}/${NAME}.actual")
  set(failed TRUE)
endif()
if(NOT rc STREQUAL expected_rc)
  message(SEND_ERROR "scenario ${NAME}: exit status ${rc}, expected ${expected_rc}\n${errors}")
  set(failed TRUE)
endif()
# NAME.expect/: files that must exist in the working directory afterwards, byte for byte.
if(IS_DIRECTORY "${SCENARIO_DIR}/${NAME}.expect")
  file(GLOB_RECURSE expected_files RELATIVE "${SCENARIO_DIR}/${NAME}.expect" "${SCENARIO_DIR}/${NAME}.expect/*")
  foreach(f ${expected_files})
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${SCENARIO_DIR}/${NAME}.expect/${f}" "${WORK_DIR}/${f}"
                    RESULT_VARIABLE differs)
    if(differs)
      message(SEND_ERROR "scenario ${NAME}: ${WORK_DIR}/${f} differs from ${NAME}.expect/${f}")
      set(failed TRUE)
    endif()
  endforeach()
endif()
if(failed)
  message(FATAL_ERROR "scenario ${NAME} failed")
endif()

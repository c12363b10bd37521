# Runs one scenario: HEADLESS on SCENARIO_DIR/NAME.cmd in a fresh WORK_DIR (holding a copy of the
# files in NAME.files/ when there is one); compares standard output with NAME.out (exactly), the exit
# status with NAME.rc (default 0) and each file of NAME.expect/ with the same file in WORK_DIR.
# With KEEP_WORK_DIR set, WORK_DIR is used as an earlier run left it (a second run of a model).
# With WINDOW set (the window's console protocol, console-parity), the same scenario then runs through
# it in a fresh WORK_DIR.parity/ and must give the headless run's standard output, exit status and call
# log, byte for byte (transcript parity); NURVA_SCENARIO_HEADLESS_ONLY in the environment leaves that
# run out (a build that has only the headless host).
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
# The call log the parity run compares with: the scenario's own (--calls FILE in NAME.args, relative
# to WORK_DIR), else one written beside WORK_DIR.
set(parity FALSE)
if(DEFINED WINDOW AND NOT "$ENV{NURVA_SCENARIO_HEADLESS_ONLY}")
  set(parity TRUE)
endif()
set(headless_args ${extra_args})
set(window_args ${extra_args})
list(FIND extra_args "--calls" at)
if(at GREATER -1)
  math(EXPR value_at "${at} + 1")
  list(GET extra_args ${value_at} headless_calls)
  if(NOT IS_ABSOLUTE "${headless_calls}")
    set(headless_calls "${WORK_DIR}/${headless_calls}")
  endif()
  list(REMOVE_AT window_args ${at} ${value_at})
elseif(parity)
  set(headless_calls "${WORK_DIR}.parity/headless.calls")
  list(APPEND headless_args --calls "${headless_calls}")
endif()
if(parity)
  file(REMOVE_RECURSE "${WORK_DIR}.parity")
  file(MAKE_DIRECTORY "${WORK_DIR}.parity/window")
endif()
execute_process(
  COMMAND "${HEADLESS}" ${headless_args} "${cmd}"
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
# Transcript parity: the window's console protocol gives what the headless host gave.
if(parity)
  set(window_dir "${WORK_DIR}.parity/window")
  if(IS_DIRECTORY "${SCENARIO_DIR}/${NAME}.files")
    file(COPY "${SCENARIO_DIR}/${NAME}.files/" DESTINATION "${window_dir}")
  endif()
  execute_process(
    COMMAND "${WINDOW}" ${window_args} --calls "${WORK_DIR}.parity/window.calls" "${cmd}"
    WORKING_DIRECTORY "${window_dir}"
    OUTPUT_FILE "${WORK_DIR}.parity/window.out"
    ERROR_VARIABLE window_errors
    RESULT_VARIABLE window_rc)
  if(NOT window_rc STREQUAL rc)
    message(SEND_ERROR "parity ${NAME}: exit status ${window_rc} through the window's console, ${rc} "
                       "through the headless host\n${window_errors}")
    set(failed TRUE)
  endif()
  foreach(pair "${WORK_DIR}/${NAME}.actual;${WORK_DIR}.parity/window.out;standard output"
               "${headless_calls};${WORK_DIR}.parity/window.calls;call log")
    list(GET pair 0 from)
    list(GET pair 1 to)
    list(GET pair 2 what)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${from}" "${to}" RESULT_VARIABLE differs)
    if(differs)
      message(SEND_ERROR "parity ${NAME}: ${what} differs between the hosts; compare with\n"
                         "  diff ${from} ${to}")
      set(failed TRUE)
    endif()
  endforeach()
endif()
if(failed)
  message(FATAL_ERROR "scenario ${NAME} failed")
endif()

# Runs one scenario through both hosts: HEADLESS (nurva-headless) and WINDOW (the window's console
# protocol, console-parity), each in a fresh working directory under WORK_DIR holding a copy of
# NAME.files/, with NAME.args (--stored) and a call log of its own. Their standard output, exit
# status and call log must be the same, byte for byte.
foreach(var HEADLESS WINDOW SCENARIO_DIR NAME WORK_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_parity: ${var} not set")
  endif()
endforeach()

set(cmd "${SCENARIO_DIR}/${NAME}.cmd")
set(extra_args "")
if(EXISTS "${SCENARIO_DIR}/${NAME}.args")
  file(READ "${SCENARIO_DIR}/${NAME}.args" extra_args)
  string(STRIP "${extra_args}" extra_args)
  separate_arguments(extra_args UNIX_COMMAND "${extra_args}")
endif()
# Every run keeps its own call log.
list(FIND extra_args "--calls" at)
if(at GREATER -1)
  list(REMOVE_AT extra_args ${at} ${at})
endif()

set(failed FALSE)
foreach(host headless window)
  if(host STREQUAL "headless")
    set(program "${HEADLESS}")
  else()
    set(program "${WINDOW}")
  endif()
  set(dir "${WORK_DIR}/${host}")
  file(REMOVE_RECURSE "${dir}")
  file(MAKE_DIRECTORY "${dir}")
  if(IS_DIRECTORY "${SCENARIO_DIR}/${NAME}.files")
    file(COPY "${SCENARIO_DIR}/${NAME}.files/" DESTINATION "${dir}")
  endif()
  execute_process(
    COMMAND "${program}" ${extra_args} --calls "${WORK_DIR}/${host}.calls" "${cmd}"
    WORKING_DIRECTORY "${dir}"
    OUTPUT_FILE "${WORK_DIR}/${host}.out"
    ERROR_VARIABLE errors
    RESULT_VARIABLE rc)
  set(${host}_rc "${rc}")
  set(${host}_errors "${errors}")
endforeach()

if(NOT headless_rc STREQUAL window_rc)
  message(SEND_ERROR "parity ${NAME}: exit status ${window_rc} through the window's console, ${headless_rc} "
                     "through the headless host\n${window_errors}")
  set(failed TRUE)
endif()
foreach(kind out calls)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK_DIR}/headless.${kind}" "${WORK_DIR}/window.${kind}"
                  RESULT_VARIABLE differs)
  if(differs)
    message(SEND_ERROR "parity ${NAME}: ${kind} differs; compare with\n"
                       "  diff ${WORK_DIR}/headless.${kind} ${WORK_DIR}/window.${kind}")
    set(failed TRUE)
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "parity ${NAME} failed")
endif()

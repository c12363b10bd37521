# Runs HEADLESS on SCRIPT in a fresh WORK_DIR where the console files (CONtmp1 .. CONtmp9) cannot be
# made: CASE "folders" puts a folder at each of their names, CASE "readonly" makes the folder
# read-only (run as the user nobody when the test runs as root, who may write anyway; where that
# cannot be done, no setpriv or a build that user cannot reach, it prints a line starting "skipped:"
# and CTest counts the test as skipped). The host must give up at once with exit status 2, nothing
# on standard output and a message naming the folder and the reason on standard error. Processor
# time (not the clock) bounds a run that would read on for ever.
foreach(var HEADLESS SCRIPT WORK_DIR CASE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_console_files: ${var} not set")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
file(REAL_PATH "${WORK_DIR}" folder)
set(as_user)
if(CASE STREQUAL "folders")
  foreach(n RANGE 1 9)
    file(MAKE_DIRECTORY "${WORK_DIR}/CONtmp${n}")
  endforeach()
  set(reason "Is a directory")
else()
  execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(uid STREQUAL "0")
    find_program(SETPRIV setpriv)
    if(NOT SETPRIV)
      message("skipped: no setpriv to run as the user nobody")
      return()
    endif()
    set(as_user "${SETPRIV}" --reuid=nobody --regid=nogroup --clear-groups --)
    # The program and the script must be reachable for that user (a checkout under /root is not).
    execute_process(COMMAND ${as_user} test -x "${HEADLESS}" -a -r "${SCRIPT}" RESULT_VARIABLE reachable)
    if(NOT reachable STREQUAL "0")
      message("skipped: the program or the script cannot be reached as the user nobody")
      return()
    endif()
  endif()
  file(CHMOD "${WORK_DIR}" PERMISSIONS OWNER_READ OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(reason "Permission denied")
endif()
execute_process(
  COMMAND sh -c "ulimit -t 30 && exec \"$@\"" run ${as_user} "${HEADLESS}" "${SCRIPT}"
  WORKING_DIRECTORY "${WORK_DIR}"
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  RESULT_VARIABLE rc)
file(CHMOD "${WORK_DIR}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(expected "nurva-headless: cannot make the console files CONtmp1 to CONtmp9 in the working folder ${folder}: ${reason}\n")
if(NOT rc STREQUAL "2" OR NOT out STREQUAL "" OR NOT err STREQUAL expected)
  string(SUBSTRING "${out}" 0 2000 out)
  message(FATAL_ERROR "${CASE}: exit status ${rc} (expected 2)\nstandard output:\n${out}\n"
                      "standard error:\n${err}\nexpected on standard error:\n${expected}")
endif()

# Runs HEADLESS on SCRIPT in a fresh WORK_DIR where things stand at the names of the console files
# (CONtmp1 .. CONtmp9), which the host makes afresh and never takes over. CASE "folders" puts a
# folder at each name, CASE "taken" something at each (a file of the user's with notes, a named pipe,
# a link to a file, a link to nothing, the empty console files of another run): the host must give up
# at once with exit status 2, nothing on standard output and a message naming the folder and the
# reason on standard error. CASE "readonly" makes the folder read-only (run as the user nobody when
# the test runs as root, who may write anyway; where that cannot be done, no setpriv or a build that
# user cannot reach, it prints a line starting "skipped:" and CTest counts the test as skipped), with
# the same outcome. CASE "passed" takes the first four names as "taken" does: the run goes on, its
# standard output equal to EXPECTED. In every case what stood at the names is left as it was and no
# console file of the run stays behind. Processor time (not the clock) bounds a run that would read
# on for ever.
foreach(var HEADLESS SCRIPT WORK_DIR CASE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_console_files: ${var} not set")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
file(REAL_PATH "${WORK_DIR}" folder)
set(as_user)
# What is set up at the names, and checked after the run.
function(set_up_names count)
  file(WRITE "${WORK_DIR}/CONtmp1" "a user's notes\n")
  execute_process(COMMAND mkfifo "${WORK_DIR}/CONtmp2" RESULT_VARIABLE made)
  if(NOT made STREQUAL "0")
    message(FATAL_ERROR "${CASE}: no named pipe could be made")
  endif()
  file(WRITE "${WORK_DIR}/data.txt" "a user's data\n")
  file(CREATE_LINK data.txt "${WORK_DIR}/CONtmp3" SYMBOLIC)
  file(CREATE_LINK nowhere "${WORK_DIR}/CONtmp4" SYMBOLIC)
  foreach(n RANGE 5 9)
    if(n LESS_EQUAL count)
      file(TOUCH "${WORK_DIR}/CONtmp${n}")
    endif()
  endforeach()
endfunction()
function(check_names count)
  set(faults)
  file(READ "${WORK_DIR}/CONtmp1" notes)
  file(READ "${WORK_DIR}/data.txt" data)
  execute_process(COMMAND test -p "${WORK_DIR}/CONtmp2" RESULT_VARIABLE pipe)
  file(READ_SYMLINK "${WORK_DIR}/CONtmp3" link)
  if(NOT notes STREQUAL "a user's notes\n" OR NOT data STREQUAL "a user's data\n" OR NOT pipe STREQUAL "0"
     OR NOT link STREQUAL "data.txt" OR NOT IS_SYMLINK "${WORK_DIR}/CONtmp4" OR EXISTS "${WORK_DIR}/nowhere")
    string(APPEND faults "what stood at CONtmp1 .. CONtmp4 was changed\n")
  endif()
  foreach(n RANGE 5 9)
    if(n LESS_EQUAL count AND NOT EXISTS "${WORK_DIR}/CONtmp${n}")
      string(APPEND faults "CONtmp${n} of another run was removed\n")
    elseif(n GREATER count AND EXISTS "${WORK_DIR}/CONtmp${n}")
      string(APPEND faults "CONtmp${n} of this run stayed behind\n")
    endif()
  endforeach()
  set(faults "${faults}" PARENT_SCOPE)
endfunction()
set(faults)
if(CASE STREQUAL "folders")
  foreach(n RANGE 1 9)
    file(MAKE_DIRECTORY "${WORK_DIR}/CONtmp${n}")
  endforeach()
  set(reason "File exists")
elseif(CASE STREQUAL "taken")
  set_up_names(9)
  set(reason "File exists")
elseif(CASE STREQUAL "passed")
  set_up_names(4)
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
if(CASE STREQUAL "taken")
  check_names(9)
elseif(CASE STREQUAL "passed")
  check_names(4)
endif()
if(CASE STREQUAL "passed")
  file(READ "${EXPECTED}" expected)
  if(NOT rc STREQUAL "0" OR NOT out STREQUAL expected OR faults)
    string(SUBSTRING "${out}" 0 2000 out)
    message(FATAL_ERROR "${CASE}: exit status ${rc} (expected 0)\n${faults}standard output:\n${out}\n"
                        "standard error:\n${err}")
  endif()
  return()
endif()
set(expected "nurva-headless: cannot make the console files CONtmp1 to CONtmp9 in the working folder ${folder}: ${reason}\n")
if(NOT rc STREQUAL "2" OR NOT out STREQUAL "" OR NOT err STREQUAL expected OR faults)
  string(SUBSTRING "${out}" 0 2000 out)
  message(FATAL_ERROR "${CASE}: exit status ${rc} (expected 2)\n${faults}standard output:\n${out}\n"
                      "standard error:\n${err}\nexpected on standard error:\n${expected}")
endif()

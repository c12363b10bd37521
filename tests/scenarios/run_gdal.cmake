# Runs HEADLESS on SCENARIO_DIR/NAME.cmd in a fresh WORK_DIR and opens each file of FILES with
# GDAL: gdalinfo must report SIZE, the corners UPPER_LEFT and LOWER_RIGHT and the range MINMAX, and
# gdallocationinfo the value PIXEL_VALUE at the north-west pixel.
foreach(var HEADLESS SCENARIO_DIR NAME WORK_DIR FILES SIZE UPPER_LEFT LOWER_RIGHT MINMAX PIXEL_VALUE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_gdal: ${var} not set")
  endif()
endforeach()
find_program(GDALINFO gdalinfo)
find_program(GDALLOCATIONINFO gdallocationinfo)
if(NOT GDALINFO OR NOT GDALLOCATIONINFO)
  message(FATAL_ERROR "gdalinfo and gdallocationinfo are needed (Debian package gdal-bin)")
endif()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
execute_process(COMMAND "${HEADLESS}" "${SCENARIO_DIR}/${NAME}.cmd" WORKING_DIRECTORY "${WORK_DIR}"
                OUTPUT_QUIET RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${NAME}: nurva-headless ended with ${rc}")
endif()

set(failed FALSE)
foreach(file ${FILES})
  execute_process(COMMAND "${GDALINFO}" -mm "${file}" WORKING_DIRECTORY "${WORK_DIR}"
                  OUTPUT_VARIABLE info ERROR_VARIABLE errors RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(SEND_ERROR "gdalinfo cannot open ${file}: ${errors}")
    set(failed TRUE)
    continue()
  endif()
  foreach(expected "Size is ${SIZE}" "Upper Left  (${UPPER_LEFT})" "Lower Right (${LOWER_RIGHT})"
                   "Computed Min/Max=${MINMAX}")
    string(FIND "${info}" "${expected}" at)
    if(at EQUAL -1)
      message(SEND_ERROR "${file}: gdalinfo does not report \"${expected}\":\n${info}")
      set(failed TRUE)
    endif()
  endforeach()
  execute_process(COMMAND "${GDALLOCATIONINFO}" -valonly "${file}" 0 0 WORKING_DIRECTORY "${WORK_DIR}"
                  OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT value STREQUAL "${PIXEL_VALUE}")
    message(SEND_ERROR "${file}: north-west pixel \"${value}\", expected \"${PIXEL_VALUE}\"")
    set(failed TRUE)
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "${NAME}: GDAL does not read the exports as written")
endif()

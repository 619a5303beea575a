# cmake -DVERSION_SCRIPT=<Version.cmake> -DWORK_DIR=<dir> -P VersionTest.cmake
# Runs the version script with SOURCE_DATE_EPOCH set and checks its numbers.
set(template "${WORK_DIR}/VersionTest.h.in")
set(output "${WORK_DIR}/VersionTest.h")
file(WRITE "${template}" "@CORVELLA_VERSION_BUILD@.@CORVELLA_VERSION_REVISION@")

# date, expected build.revision: days since 2000-01-01 and half-seconds of the day, UTC
set(cases
  "946684800 0.0"           # 2000-01-01 00:00:00
  "1797292803 9845.1"       # 2026-12-15 00:00:03
  "1797379199 9845.43199")  # 2026-12-15 23:59:59
foreach(case IN LISTS cases)
  string(REPLACE " " ";" case "${case}")
  list(GET case 0 seconds)
  list(GET case 1 expected)
  file(REMOVE "${output}")
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env "SOURCE_DATE_EPOCH=${seconds}"
      "${CMAKE_COMMAND}" -DSOURCE_DIR=/nonexistent "-DINPUT=${template}" "-DOUTPUT=${output}"
      -P "${VERSION_SCRIPT}"
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "Version.cmake failed for SOURCE_DATE_EPOCH=${seconds}")
  endif()
  file(READ "${output}" numbers)
  string(STRIP "${numbers}" numbers)
  if(NOT numbers STREQUAL expected)
    message(FATAL_ERROR "SOURCE_DATE_EPOCH=${seconds}: ${numbers}, expected ${expected}")
  endif()
endforeach()

# cmake -DSOURCE_DIR=<checkout> -DINPUT=Version.h.in -DOUTPUT=Version.h -P Version.cmake
# Numbers the version from the time of the checkout's commit, or from
# SOURCE_DATE_EPOCH when that is set, so that one commit always builds the
# same program: 1.0.<days since 2000-01-01>.<half-seconds since midnight>, UTC.
# OUTPUT is rewritten only when the numbers change.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(seconds "$ENV{SOURCE_DATE_EPOCH}")
else()
  # safe.directory: a checkout owned by another user (a CI runner's) still answers.
  execute_process(COMMAND git -c safe.directory=* -C "${SOURCE_DIR}" log -1 --format=%ct
    OUTPUT_VARIABLE seconds OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed ERROR_QUIET)
  if(failed)
    message(FATAL_ERROR "Version.cmake: ${SOURCE_DIR} is no git checkout; "
                        "set SOURCE_DATE_EPOCH to the sources' time (seconds since 1970)")
  endif()
endif()
if(NOT seconds MATCHES "^[0-9]+$" OR seconds LESS 946684800)
  message(FATAL_ERROR "Version.cmake: '${seconds}' is no time after 2000-01-01 in seconds since 1970")
endif()
math(EXPR CORVELLA_VERSION_BUILD "(${seconds} - 946684800) / 86400")
math(EXPR CORVELLA_VERSION_REVISION "(${seconds} % 86400) / 2")
configure_file("${INPUT}" "${OUTPUT}" @ONLY)

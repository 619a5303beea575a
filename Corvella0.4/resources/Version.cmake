# cmake -DSOURCE_DIR=<sources> -DINPUT=Version.h.in -DOUTPUT=Version.h -P Version.cmake
# Numbers the version from the time of the sources' commit, so that one commit
# always builds the same program: 1.0.<days since 2000-01-01>.<half-seconds
# since midnight>, UTC. The time is SOURCE_DATE_EPOCH when that is set; else
# the one git wrote into cmake/CommitTime.txt when it exported the sources as
# an archive; else, in a git checkout, that of its commit.
# OUTPUT is rewritten only when the numbers change.
set(exported "${SOURCE_DIR}/cmake/CommitTime.txt")
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(seconds "$ENV{SOURCE_DATE_EPOCH}")
else()
  set(seconds "")
  if(EXISTS "${exported}")
    file(STRINGS "${exported}" seconds LIMIT_COUNT 1)
  endif()
  # Still the placeholder: no archive. Only a checkout's own .git is asked, not
  # that of a repository the sources were unpacked inside.
  if(NOT seconds MATCHES "^[0-9]+$" AND EXISTS "${SOURCE_DIR}/.git")
    # safe.directory: a checkout owned by another user (a CI runner's) still answers.
    execute_process(COMMAND git -c safe.directory=* -C "${SOURCE_DIR}" log -1 --format=%ct
      OUTPUT_VARIABLE seconds OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed ERROR_QUIET)
    if(failed)
      set(seconds "")
    endif()
  endif()
  if(NOT seconds MATCHES "^[0-9]+$")
    message(FATAL_ERROR "Version.cmake: ${SOURCE_DIR} is neither a git checkout nor an archive made by "
                        "git archive; set SOURCE_DATE_EPOCH to the sources' time (seconds since 1970)")
  endif()
endif()
if(NOT seconds MATCHES "^[0-9]+$" OR seconds LESS 946684800)
  message(FATAL_ERROR "Version.cmake: '${seconds}' is no time after 2000-01-01 in seconds since 1970")
endif()
math(EXPR CORVELLA_VERSION_BUILD "(${seconds} - 946684800) / 86400")
math(EXPR CORVELLA_VERSION_REVISION "(${seconds} % 86400) / 2")
configure_file("${INPUT}" "${OUTPUT}" @ONLY)

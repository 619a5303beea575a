# cmake -DVERSION_SCRIPT=<Version.cmake> -DWORK_DIR=<dir> -P VersionTest.cmake
# Runs the version script and checks its numbers: first from given dates in
# SOURCE_DATE_EPOCH, then from each place the sources' time may come from.
set(template "${WORK_DIR}/VersionTest.h.in")
set(output "${WORK_DIR}/VersionTest.h")
file(WRITE "${template}" "@CORVELLA_VERSION_BUILD@.@CORVELLA_VERSION_REVISION@")

# run_version(<sources> <SOURCE_DATE_EPOCH or "">): runs the script on <sources>,
# the variable set or not; sets `numbers` to build.revision, or to "failed: "
# and what the script said.
function(run_version sources epoch)
  if(epoch STREQUAL "")
    set(env --unset=SOURCE_DATE_EPOCH)
  else()
    set(env "SOURCE_DATE_EPOCH=${epoch}")
  endif()
  file(REMOVE "${output}")
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env ${env}
      "${CMAKE_COMMAND}" "-DSOURCE_DIR=${sources}" "-DINPUT=${template}" "-DOUTPUT=${output}"
      -P "${VERSION_SCRIPT}"
    RESULT_VARIABLE failed ERROR_VARIABLE said)
  if(failed)
    string(REPLACE "\n" " " said "${said}")
    set(numbers "failed: ${said}" PARENT_SCOPE)
    return()
  endif()
  file(READ "${output}" numbers)
  string(STRIP "${numbers}" numbers)
  set(numbers "${numbers}" PARENT_SCOPE)
endfunction()

# date, expected build.revision: days since 2000-01-01 and half-seconds of the day, UTC
set(cases
  "946684800 0.0"           # 2000-01-01 00:00:00
  "1797292803 9845.1"       # 2026-12-15 00:00:03
  "1797379199 9845.43199")  # 2026-12-15 23:59:59
foreach(case IN LISTS cases)
  string(REPLACE " " ";" case "${case}")
  list(GET case 0 seconds)
  list(GET case 1 expected)
  run_version(/nonexistent ${seconds})
  if(NOT numbers STREQUAL expected)
    message(FATAL_ERROR "SOURCE_DATE_EPOCH=${seconds}: ${numbers}, expected ${expected}")
  endif()
endforeach()

# Where the time comes from. Four source trees:
#   checkout   a git checkout of a commit made at 1797292803; its CommitTime.txt
#              holds the placeholder, as in every checkout
#   archive    what git archive makes: CommitTime.txt filled in, no .git
#   unfilled   the placeholder and no .git (an archive made without git's help)
#   nested     the same, unpacked inside the checkout: the checkout's commit is
#              not the sources' time
set(trees "${WORK_DIR}/VersionTrees")
file(REMOVE_RECURSE "${trees}")
set(placeholder "$Format:%ct$\n")
file(WRITE "${trees}/checkout/cmake/CommitTime.txt" "${placeholder}")
file(WRITE "${trees}/archive/cmake/CommitTime.txt" "1797379199\n")
file(WRITE "${trees}/unfilled/cmake/CommitTime.txt" "${placeholder}")
file(WRITE "${trees}/checkout/nested/cmake/CommitTime.txt" "${placeholder}")
set(git git -c user.name=test -c user.email=test@quillo.example -c init.defaultBranch=main
        -C "${trees}/checkout")
execute_process(COMMAND ${git} init -q RESULT_VARIABLE failed)
if(NOT failed)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env "GIT_COMMITTER_DATE=@1797292803 +0000"
      ${git} commit -q --allow-empty -m sources
    RESULT_VARIABLE failed)
endif()
if(failed)
  message(FATAL_ERROR "could not make a git checkout in ${trees}/checkout")
endif()

# tree, SOURCE_DATE_EPOCH or -, expected numbers or a part of the failure
set(cases
  "checkout - 9845.1"
  "archive - 9845.43199"
  "archive 946684800 0.0"              # the variable wins over the archive's time
  "checkout 946684800 0.0"             # and over the commit's
  "unfilled - SOURCE_DATE_EPOCH"
  "checkout/nested - SOURCE_DATE_EPOCH")
foreach(case IN LISTS cases)
  string(REPLACE " " ";" case "${case}")
  list(GET case 0 tree)
  list(GET case 1 epoch)
  list(GET case 2 expected)
  if(epoch STREQUAL "-")
    set(epoch "")
  endif()
  run_version("${trees}/${tree}" "${epoch}")
  if(expected MATCHES "^[0-9.]+$")
    set(good FALSE)
    if(numbers STREQUAL expected)
      set(good TRUE)
    endif()
  else()
    string(FIND "${numbers}" "failed: " failure)
    string(FIND "${numbers}" "${expected}" named)
    set(good FALSE)
    if(failure EQUAL 0 AND named GREATER 0)
      set(good TRUE)
    endif()
  endif()
  if(NOT good)
    message(FATAL_ERROR "${tree}, SOURCE_DATE_EPOCH '${epoch}': ${numbers}; expected ${expected}")
  endif()
endforeach()
file(REMOVE_RECURSE "${trees}")

# Running i686 test programs under Wine from CTest.
#
# Two launchers are written into the build tree, one per Wine prefix that
# testing/wine/testbed.sh prepares there:
#   QUILLO_WINE_RUN_REAL  prefix "real": Wine's own browser control
#   QUILLO_WINE_RUN_FAKE  prefix "fake": the browser's class id served by
#                         fake_browser.dll
# The toolchain file makes the first one the default emulator of every target.

set(QUILLO_WINE_DIR "${CMAKE_BINARY_DIR}/wine")
set(QUILLO_WINE_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}")
set(QUILLO_WINE_RUN_REAL "${CMAKE_BINARY_DIR}/wine-run-real")
set(QUILLO_WINE_RUN_FAKE "${CMAKE_BINARY_DIR}/wine-run-fake")

if(CMAKE_CROSSCOMPILING AND WIN32)
  foreach(QUILLO_WINE_PREFIX_NAME real fake)
    # The file in the prefix that says it can serve the tests (testbed.sh).
    if(QUILLO_WINE_PREFIX_NAME STREQUAL "fake")
      set(QUILLO_WINE_READY_MARKER .quillo-fake-registered)
    else()
      set(QUILLO_WINE_READY_MARKER .quillo-ready)
    endif()
    configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.in
      ${CMAKE_BINARY_DIR}/wine-run-${QUILLO_WINE_PREFIX_NAME} @ONLY
      FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                       WORLD_READ WORLD_EXECUTE)
  endforeach()
endif()

# quillo_wine_locale(<name>): builds the locale <language>.<charset> (e.g.
# ja_JP.UTF-8) into the build tree, so that Wine can run a program in it
# without the machine having it installed. Target testing_locale_<name>.
function(quillo_wine_locale name)
  string(REGEX MATCH "^([^.]+)\\.(.+)$" matched "${name}")
  if(NOT matched)
    message(FATAL_ERROR "quillo_wine_locale: ${name} is not <language>.<charset>")
  endif()
  set(output "${CMAKE_BINARY_DIR}/locale/${name}")
  add_custom_command(OUTPUT "${output}/LC_CTYPE"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/locale"
    COMMAND localedef -i "${CMAKE_MATCH_1}" -f "${CMAKE_MATCH_2}" "${output}"
    COMMENT "Building locale ${name}")
  add_custom_target(testing_locale_${name} DEPENDS "${output}/LC_CTYPE")
endfunction()

# quillo_wine_test(<target> [FAKE_BROWSER] [SITE_PROXY] [LOCALE <name>] [PROPERTIES <name> <value>...])
#
# Adds every GoogleTest case of <target> as a CTest test run under Wine. The
# cases are listed when ctest starts (the build itself needs no Wine), the
# first time after the program changed.
#   FAKE_BROWSER  run in the prefix where the fake browser control is registered
#   SITE_PROXY    the tests answer on the bed's site proxy port (the browser
#                 sends every request for a named host there; see
#                 SiteStub::StartAsSiteProxy), so they take a shared lock and
#                 never run at the same time
#   LOCALE        run in this locale (see quillo_wine_locale), e.g. for the
#                 ANSI code page that Wine derives from it; 1252 otherwise
#   PROPERTIES    further test properties for every case
function(quillo_wine_test target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "FAKE_BROWSER;SITE_PROXY" "LOCALE" "PROPERTIES")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "quillo_wine_test: unexpected arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT (CMAKE_CROSSCOMPILING AND WIN32))
    return()
  endif()

  # gtest_discover_tests reads the target's emulator when it is called, so it
  # has to be set first.
  if(arg_FAKE_BROWSER)
    set_property(TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR "${QUILLO_WINE_RUN_FAKE}")
    # The prefix registers the fake before ctest runs: build it with the test.
    add_dependencies(${target} testing_fake_browser)
  else()
    set_property(TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR "${QUILLO_WINE_RUN_REAL}")
  endif()

  set(properties ${arg_PROPERTIES})
  if(arg_SITE_PROXY)
    list(APPEND properties RESOURCE_LOCK quillo_site_proxy)
  endif()
  if(arg_LOCALE)
    if(NOT TARGET testing_locale_${arg_LOCALE})
      quillo_wine_locale(${arg_LOCALE})
    endif()
    add_dependencies(${target} testing_locale_${arg_LOCALE})
    list(APPEND properties ENVIRONMENT "QUILLO_WINE_LOCALE=${CMAKE_BINARY_DIR}/locale/${arg_LOCALE}")
  endif()

  # Label `dist` the tests that load a shipped file (quillo_uses_dist), by
  # themselves or through a library they link.
  get_target_property(links ${target} LINK_LIBRARIES)
  foreach(user IN ITEMS ${target} ${links})
    if(TARGET ${user})
      get_target_property(shipped ${user} QUILLO_USES_DIST)
      if(shipped)
        list(APPEND properties LABELS dist)
        break()
      endif()
    endif()
  endforeach()

  quillo_wine_list_tests(${target} "${properties}")
  quillo_wine_tests_listed(${target})
endfunction()

# GoogleTest's own listing before a test run (gtest_discover_tests PRE_TEST)
# lists every program again after each configure, which every ./build.sh
# runs: a Wine start that fails now and then would end whole runs. Here a
# program is listed again only when it changed, or how it is listed did
# (the file written by file(GENERATE) keeps its time while its content stays
# the same).
function(quillo_wine_list_tests target properties)
  get_property(emulator TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR)
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}")
  set(listing "${base}_listing.cmake")
  set(tests "${base}_tests.cmake")
  set(program "$<TARGET_FILE:${target}>")
  # NO_PRETTY_VALUES: a parameter's printed value (often bytes of a pointer)
  # stays out of the test's name, which is then the same in every build.
  file(GENERATE OUTPUT "${listing}" CONTENT
"include(\"${CMAKE_ROOT}/Modules/GoogleTestAddTests.cmake\")
gtest_discover_tests_impl(
  TEST_EXECUTABLE [==[${program}]==]
  TEST_EXECUTOR [==[${emulator}]==]
  TEST_WORKING_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==]
  TEST_PROPERTIES [==[${properties}]==]
  NO_PRETTY_TYPES [==[FALSE]==]
  NO_PRETTY_VALUES [==[TRUE]==]
  TEST_LIST [==[${target}_TESTS]==]
  CTEST_FILE [==[${tests}]==]
  TEST_DISCOVERY_TIMEOUT [==[120]==]
)
")
  file(GENERATE OUTPUT "${base}_include.cmake" CONTENT
"if(EXISTS \"${program}\")
  if(NOT EXISTS \"${tests}\" OR NOT \"${tests}\" IS_NEWER_THAN \"${program}\" OR
     NOT \"${tests}\" IS_NEWER_THAN \"${listing}\")
    include(\"${listing}\")
  endif()
  include(\"${tests}\")
else()
  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
endfunction()

# A program whose listing fails stops ctest with "Error running test
# executable" (GoogleTest's discovery). One that lists nothing would only drop
# out of the run: after the discovery (it sets <target>_TESTS), ctest stops
# with an error naming it, whatever -R or -L selects.
function(quillo_wine_tests_listed target)
  set(check "${CMAKE_CURRENT_BINARY_DIR}/${target}_listed.cmake")
  file(GENERATE OUTPUT "${check}" CONTENT
"if(EXISTS \"$<TARGET_FILE:${target}>\" AND \"\${${target}_TESTS}\" STREQUAL \"\")
  message(FATAL_ERROR \"$<TARGET_FILE:${target}> listed no tests (--gtest_list_tests under the \"
    \"Wine launcher printed none); ctest cannot run them.\")
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${check}")
endfunction()

# quillo_port_fixture(<port>): the fixture quillo_port_<port>, whose setup test
# fails, naming the process that holds it, when <port> on loopback is taken.
# Tests that serve on that fixed port add FIXTURES_REQUIRED quillo_port_<port>,
# and fail at once with the reason instead of after their own time-outs.
function(quillo_port_fixture port)
  get_property(defined GLOBAL PROPERTY quillo_port_fixture_${port})
  if(defined)
    return()
  endif()
  set_property(GLOBAL PROPERTY quillo_port_fixture_${port} TRUE)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_test(NAME quillo_port_${port}_free
    COMMAND "${Python3_EXECUTABLE}" "${QUILLO_WINE_SCRIPTS}/port-free.py" ${port})
  set_tests_properties(quillo_port_${port}_free PROPERTIES FIXTURES_SETUP quillo_port_${port})
endfunction()

# Running i686 test programs under Wine from CTest.
#
# Two launchers are written into the build tree, one per Wine prefix that
# testing/wine/testbed.sh prepares there:
#   QUILLO_WINE_RUN_REAL  prefix "real": Wine's own browser control
#   QUILLO_WINE_RUN_FAKE  prefix "fake": the browser's class id served by
#                         fake_browser.dll
# The toolchain file makes the first one the default emulator of every target.

set(QUILLO_WINE_DIR "${CMAKE_BINARY_DIR}/wine")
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
# cases are listed when ctest starts (the build itself needs no Wine).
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

  # NO_PRETTY_VALUES: a parameter's printed value (often bytes of a pointer)
  # stays out of the test's name, which is then the same in every build.
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    NO_PRETTY_VALUES
    PROPERTIES ${properties})
endfunction()

# Included by the top-level CMakeLists before any subsystem, so that every
# folder's tests see GoogleTest and the Wine launchers (testing/wine).
if(WIN32)
  # GoogleTest for the cross build comes from Debian's source package.
  set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
else()
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)
include("${CMAKE_CURRENT_LIST_DIR}/wine/WineTest.cmake")

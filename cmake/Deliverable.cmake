# quillo_deliverable(<target>): a file users install. It is linked without
# debug sections, checked to import no mingw runtime DLL (players ship none),
# and copied into the build tree's own dist/ by every build (target
# <target>_dist), where that tree's tests of the shipped files find it
# (quillo_uses_dist). Each tree keeps its own: a second tree (another
# SITE_HOST, a debug build) never replaces the files another tree's tests
# load. build.sh copies the default tree's into dist/ at the top of the
# sources, for users.
set(QUILLO_DIST_DIR "${CMAKE_BINARY_DIR}/dist")

function(quillo_deliverable target)
  if(NOT WIN32)
    message(FATAL_ERROR "quillo_deliverable(${target}): deliverables are Windows binaries")
  endif()
  target_link_options(${target} PRIVATE -s)
  set(objdump "${CMAKE_OBJDUMP}")
  if(NOT objdump)
    set(objdump objdump)
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "${CMAKE_COMMAND}" "-DOBJDUMP=${objdump}" "-DFILE=$<TARGET_FILE:${target}>"
            -P "${PROJECT_SOURCE_DIR}/cmake/CheckImports.cmake"
    VERBATIM)
  add_custom_target(${target}_dist ALL
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${QUILLO_DIST_DIR}"
    COMMAND "${CMAKE_COMMAND}" -E copy_if_different "$<TARGET_FILE:${target}>" "${QUILLO_DIST_DIR}/"
    DEPENDS ${target}
    VERBATIM)
endfunction()

# quillo_uses_dist(<target> <deliverable> <macro>): <target> loads or runs the
# shipped file of <deliverable> from the tree's dist/. <macro> is defined as that file's
# path, dist/ is brought up to date before <target> is built, and the Wine tests
# of <target> or of a program that links it are labelled `dist`.
function(quillo_uses_dist target deliverable macro)
  target_compile_definitions(${target} PRIVATE
    ${macro}="${QUILLO_DIST_DIR}/$<TARGET_FILE_NAME:${deliverable}>")
  add_dependencies(${target} ${deliverable}_dist)
  set_property(TARGET ${target} APPEND PROPERTY QUILLO_USES_DIST ${deliverable})
endfunction()

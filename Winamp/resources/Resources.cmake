# quillo_add_resources(<target>): the module's resources (view dialog, tree
# bitmap, context menu, manifest). The bitmap is generated at build time.

set(QUILLO_RESOURCE_DIR ${CMAKE_CURRENT_LIST_DIR})
set(QUILLO_STAR_BITMAP ${CMAKE_CURRENT_BINARY_DIR}/resources/quillo_star.bmp)

add_custom_command(
  OUTPUT ${QUILLO_STAR_BITMAP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/resources
  COMMAND python3 ${QUILLO_RESOURCE_DIR}/make_star_bitmap.py ${QUILLO_STAR_BITMAP}
  DEPENDS ${QUILLO_RESOURCE_DIR}/make_star_bitmap.py
  COMMENT "Generating the tree item bitmap"
  VERBATIM)
# One producer for every target that carries the resources.
add_custom_target(winamp_star_bitmap DEPENDS ${QUILLO_STAR_BITMAP})

set_source_files_properties(${QUILLO_RESOURCE_DIR}/ml_quillo.rc PROPERTIES
  OBJECT_DEPENDS "${QUILLO_STAR_BITMAP};${QUILLO_RESOURCE_DIR}/ml_quillo.manifest;${QUILLO_RESOURCE_DIR}/resource.h"
  INCLUDE_DIRECTORIES "${QUILLO_RESOURCE_DIR};${CMAKE_CURRENT_BINARY_DIR}/resources")

function(quillo_add_resources target)
  target_sources(${target} PRIVATE ${QUILLO_RESOURCE_DIR}/ml_quillo.rc)
  add_dependencies(${target} winamp_star_bitmap)
endfunction()

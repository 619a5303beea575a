# winamp_add_resources(<target>): the module's resources (view dialog, tree
# bitmap, context menu, manifest). The bitmap is generated at build time.

set(WINAMP_RESOURCE_DIR ${CMAKE_CURRENT_LIST_DIR})
set(WINAMP_STAR_BITMAP ${CMAKE_CURRENT_BINARY_DIR}/resources/quillo_star.bmp)

add_custom_command(
  OUTPUT ${WINAMP_STAR_BITMAP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/resources
  COMMAND Python3::Interpreter ${WINAMP_RESOURCE_DIR}/make_star_bitmap.py ${WINAMP_STAR_BITMAP}
  DEPENDS ${WINAMP_RESOURCE_DIR}/make_star_bitmap.py
  COMMENT "Generating the tree item bitmap"
  VERBATIM)
# One producer for every target that carries the resources.
add_custom_target(winamp_star_bitmap DEPENDS ${WINAMP_STAR_BITMAP})

function(winamp_add_resources target)
  quillo_add_resources(${target} ${WINAMP_RESOURCE_DIR}/ml_quillo.rc
    INCLUDES ${WINAMP_RESOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR}/resources
    DEPENDS ${WINAMP_STAR_BITMAP} ${WINAMP_RESOURCE_DIR}/ml_quillo.manifest ${WINAMP_RESOURCE_DIR}/resource.h
            winamp_star_bitmap)
endfunction()

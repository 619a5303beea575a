# The program's resources: the forms' images and the icon, drawn at build time
# by make_images.py; the manifest; the version, numbered at build time from the
# commit's time (Version.cmake).
#   CORVELLA_IMAGE_DIR   where the drawn images land (both build trees)
#   corvella_images      the target that draws them
#   corvella_add_resources(<target>)

set(CORVELLA_RESOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}")
set(CORVELLA_IMAGE_DIR "${CMAKE_CURRENT_BINARY_DIR}/resources")
set(CORVELLA_IMAGES
  ${CORVELLA_IMAGE_DIR}/form1_tab.png
  ${CORVELLA_IMAGE_DIR}/compactmode_tab.png
  ${CORVELLA_IMAGE_DIR}/filler.png
  ${CORVELLA_IMAGE_DIR}/end.png
  ${CORVELLA_IMAGE_DIR}/corvella.ico)

add_custom_command(
  OUTPUT ${CORVELLA_IMAGES}
  COMMAND Python3::Interpreter ${CORVELLA_RESOURCE_DIR}/make_images.py ${CORVELLA_IMAGE_DIR}
  DEPENDS ${CORVELLA_RESOURCE_DIR}/make_images.py
  COMMENT "Drawing the forms' images and the icon"
  VERBATIM)
add_custom_target(corvella_images DEPENDS ${CORVELLA_IMAGES})

if(NOT WIN32)
  return()
endif()

# Written again on every build, touched only when the numbers change, so that
# an unchanged tree links nothing.
add_custom_target(corvella_version
  COMMAND "${CMAKE_COMMAND}" "-DSOURCE_DIR=${PROJECT_SOURCE_DIR}"
          "-DINPUT=${CORVELLA_RESOURCE_DIR}/Version.h.in" "-DOUTPUT=${CORVELLA_IMAGE_DIR}/Version.h"
          -P "${CORVELLA_RESOURCE_DIR}/Version.cmake"
  BYPRODUCTS "${CORVELLA_IMAGE_DIR}/Version.h"
  VERBATIM)

function(corvella_add_resources target)
  quillo_add_resources(${target} "${CORVELLA_RESOURCE_DIR}/Corvella0.4.rc"
    INCLUDES "${CORVELLA_RESOURCE_DIR}" "${CORVELLA_IMAGE_DIR}"
    DEPENDS ${CORVELLA_IMAGES} "${CORVELLA_RESOURCE_DIR}/Corvella0.4.manifest"
            "${CORVELLA_IMAGE_DIR}/Version.h" corvella_images corvella_version)
endfunction()

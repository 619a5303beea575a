# The program's resources: the forms' images and the icon, drawn at build time
# by make_images.py; the manifest; the version, numbered when the build is
# configured.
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

find_package(Python3 REQUIRED COMPONENTS Interpreter)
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

# Version 1.0.<days since 2000-01-01>.<half-seconds since midnight>, UTC
# (SOURCE_DATE_EPOCH, when set, stands for the present).
string(TIMESTAMP corvella_now "%s" UTC)
math(EXPR CORVELLA_VERSION_BUILD "(${corvella_now} - 946684800) / 86400")
math(EXPR CORVELLA_VERSION_REVISION "(${corvella_now} % 86400) / 2")
configure_file(${CORVELLA_RESOURCE_DIR}/Version.h.in ${CORVELLA_IMAGE_DIR}/Version.h @ONLY)

function(corvella_add_resources target)
  set(rc "${CORVELLA_RESOURCE_DIR}/Corvella0.4.rc")
  target_sources(${target} PRIVATE "${rc}")
  set_source_files_properties("${rc}" TARGET_DIRECTORY ${target} PROPERTIES
    OBJECT_DEPENDS "${CORVELLA_IMAGES};${CORVELLA_RESOURCE_DIR}/Corvella0.4.manifest;${CORVELLA_IMAGE_DIR}/Version.h"
    INCLUDE_DIRECTORIES "${CORVELLA_RESOURCE_DIR};${CORVELLA_IMAGE_DIR}")
  add_dependencies(${target} corvella_images)
endfunction()

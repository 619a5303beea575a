# quillo_add_resources(<target> <rc file> [INCLUDES <dir>...] [DEPENDS <file or target>...]):
# compiles <rc file> into <target>. INCLUDES are searched by the script's
# #include and file references; DEPENDS are the files it reads (the script is
# compiled again when one changes) and the targets that make them.
function(quillo_add_resources target rc)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "INCLUDES;DEPENDS")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "quillo_add_resources: unexpected arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  set(files)
  foreach(dependency IN LISTS arg_DEPENDS)
    if(TARGET ${dependency})
      add_dependencies(${target} ${dependency})
    else()
      list(APPEND files "${dependency}")
    endif()
  endforeach()
  target_sources(${target} PRIVATE "${rc}")
  set_source_files_properties("${rc}" TARGET_DIRECTORY ${target} PROPERTIES
    OBJECT_DEPENDS "${files}"
    INCLUDE_DIRECTORIES "${arg_INCLUDES}")
endfunction()

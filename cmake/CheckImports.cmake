# cmake -DOBJDUMP=<objdump> -DFILE=<binary> -P CheckImports.cmake
# Fails when the binary imports a mingw runtime DLL.
execute_process(COMMAND "${OBJDUMP}" -p "${FILE}" OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${OBJDUMP} could not read ${FILE}")
endif()
string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
foreach(import IN LISTS imports)
  if(import MATCHES "(libgcc_s|libstdc\\+\\+|libwinpthread)")
    message(FATAL_ERROR "${FILE} imports the mingw runtime: ${import}")
  endif()
endforeach()

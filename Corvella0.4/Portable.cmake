# Corvella0.4's rules that need no window system (placement beside iTunes,
# the address check, the received-text rule), built natively for unit tests
# and for Windows; and, on Windows, the loopback address server.

add_library(corvella_rules STATIC
  "${CMAKE_CURRENT_LIST_DIR}/Placement.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/ReceivedText.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/UrlCheck.cpp")
target_include_directories(corvella_rules PUBLIC "${CMAKE_CURRENT_LIST_DIR}")
# The address rule is the forms layer's absolute address.
target_link_libraries(corvella_rules PUBLIC corvella_forms_portable)

# Each program that shows the fallback page defines FallbackHost() with
#   quillo_text_setting(<target> FallbackHost "${FALLBACK_HOST}" FallbackHost.h)

if(WIN32)
  # SharedState.cpp holds `cs` and `flag`, the one definition of each.
  add_library(corvella_server STATIC
    "${CMAKE_CURRENT_LIST_DIR}/AddressServer.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/SharedState.cpp")
  target_link_libraries(corvella_server PUBLIC corvella_rules ws2_32 user32)
endif()

// What the main loop and the server thread share besides the text itself.
#include <windows.h>

#include <atomic>
#include <cstdint>

CRITICAL_SECTION cs;
std::atomic<int32_t> flag{0};

// The lock shared by the main loop and the server thread.
#include <windows.h>

CRITICAL_SECTION cs;

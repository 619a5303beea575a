// Requests to the media library's window: message 0x1400 with a sub-id.
#pragma once

#include <windows.h>

// Sent as ANSI, which every request of the plugin but the view's skin record is.
INT_PTR SendToLibrary(WPARAM wParam, LPARAM subId);

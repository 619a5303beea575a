// Subclass of the browser control's own window, on the browser thread.
#pragma once

#include <windows.h>

// True when BrowserWindowProc was installed and the previous procedure kept.
bool SubclassBrowserWindow(HWND window);
LRESULT CALLBACK BrowserWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

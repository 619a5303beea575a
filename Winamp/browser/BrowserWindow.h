// Subclass of the browser control's own window, on the browser thread.
#pragma once

#include <windows.h>

// The browser window's control id, given at the first page; the view's
// border painting finds the window by it.
constexpr int kBrowserWindowId = 0x1000;

// True when BrowserWindowProc is on the window with the previous procedure
// kept, whether installed now or before: it is never installed twice.
bool SubclassBrowserWindow(HWND window);
LRESULT CALLBACK BrowserWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

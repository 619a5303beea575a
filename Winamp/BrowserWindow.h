// The view's subclass of the browser control's own window, on the browser
// thread: the focus goes to the browser, the background takes the skin's
// colour.
#pragma once

#include <windows.h>

// True when BrowserWindowProc is on the window with the previous procedure
// kept, whether installed now or before: it is never installed twice.
bool SubclassBrowserWindow(HWND window);
LRESULT CALLBACK BrowserWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

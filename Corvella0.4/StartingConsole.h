// The command-prompt window from which the program was started: shrunk to a
// pixel and closed at start-up, so that only the program's own forms remain.
#pragma once

#include <windows.h>

// Looks for a top-level window titled "C:\WINDOWS\system32\cmd.exe" that
// belongs to the process that started this one or to that process's parent
// (the parent's first). It is shrunk to 1 x 1 pixel and sent WM_CLOSE; a
// window that does not answer within a second is left as it is. Windows with
// that title that belong to any other process are never touched.
void closeStartingConsole();

// The console window of `parent`, the process recorded as the one that
// started `process`, or else of `parent`'s own parent; null when neither has
// one. A recorded parent created after its child is not the one that started
// it (process ids are used again once a process has gone), nor is one that
// has gone: neither is looked at, nor anything above it.
HWND startingConsoleOf(DWORD process, DWORD parent);

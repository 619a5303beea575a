// The command-prompt window from which the program was started: shrunk to a
// pixel and closed at start-up, so that only the program's own forms remain.
#pragma once

// Looks for a top-level window titled "C:\WINDOWS\system32\cmd.exe" that
// belongs to the process that started this one or to that process's parent
// (the parent's first). It is shrunk to 1 x 1 pixel and sent WM_CLOSE; a
// window that does not answer within a second is left as it is. Windows with
// that title that belong to any other process are never touched.
void closeStartingConsole();

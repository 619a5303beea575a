// Keeps a Wine prefix's desktop open for a whole test run.
//
// Wine starts the desktop process (explorer.exe /desktop) from the first
// process that needs a window, and that process hands it its standard error:
// started by a test, the desktop would hold the test's output pipe open, and
// CTest would wait for the desktop to end, which it does only when no process
// has used it for a while. The test bed starts this program first, with its
// own log as standard error, and it stays on the desktop until the bed goes
// down, so the desktop neither ends nor starts again during the run.
//
//   wine_desktop_keeper <ready-file>   writes <ready-file> once the desktop is up
#include <windows.h>

int wmain(int argc, wchar_t **argv) {
  // A message-only window: it needs the desktop, but no broadcast ever waits
  // for it and no test sees it among the top-level windows.
  HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  GetDesktopWindow();
  if (!window) return 1;
  if (argc > 1) {
    HANDLE ready = CreateFileW(argv[1], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (ready != INVALID_HANDLE_VALUE) CloseHandle(ready);
  }
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return 0;
}

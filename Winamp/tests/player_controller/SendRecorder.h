// Records every WM_USER that this program sends with SendMessageA or
// SendMessageW, by redirecting the program's own import entries for the two
// functions. The plugin's objects are linked into the test program, so their
// sends go through those entries too.
#pragma once

#include <windows.h>

#include <vector>

struct SentQuery {
  HWND window;
  LPARAM id;
  WPARAM wParam;
  bool wide;  // sent with SendMessageW
};

// Patches the import entries once; false when they could not be found.
bool InstallSendRecorder();

std::vector<SentQuery> &SentQueries();

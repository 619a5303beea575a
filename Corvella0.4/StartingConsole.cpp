#include "StartingConsole.h"

#include <windows.h>
#include <tlhelp32.h>

#include <cwchar>

namespace {

const wchar_t kConsoleTitle[] = L"C:\\WINDOWS\\system32\\cmd.exe";
const UINT kAnswerTimeoutMs = 1000;

// The process that started `process`, or 0.
DWORD parentOf(DWORD process) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  PROCESSENTRY32W entry = {};
  entry.dwSize = sizeof entry;
  DWORD parent = 0;
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
    if (entry.th32ProcessID == process) {
      parent = entry.th32ParentProcessID;
      break;
    }
  }
  CloseHandle(snapshot);
  return parent;
}

struct Search {
  DWORD owner;
  HWND found;
};

BOOL CALLBACK findConsoleOf(HWND window, LPARAM parameter) {
  auto *search = reinterpret_cast<Search *>(parameter);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search->owner) return TRUE;
  // Titles compare without regard to case, as a lookup by title does.
  wchar_t title[64];
  const int length = GetWindowTextW(window, title, sizeof title / sizeof title[0]);
  if (length != static_cast<int>(wcslen(kConsoleTitle)) ||
      CompareStringOrdinal(title, length, kConsoleTitle, length, TRUE) != CSTR_EQUAL) {
    return TRUE;
  }
  search->found = window;
  return FALSE;
}

HWND consoleOf(DWORD process) {
  if (process == 0) return nullptr;
  Search search = {process, nullptr};
  EnumWindows(findConsoleOf, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace

void closeStartingConsole() {
  const DWORD parent = parentOf(GetCurrentProcessId());
  if (parent == 0) return;
  HWND console = consoleOf(parent);
  if (!console) console = consoleOf(parentOf(parent));
  if (!console) return;

  // Moving and closing another program's window wait for that program: a
  // window that does not answer at all is left alone.
  DWORD_PTR answer;
  if (!SendMessageTimeoutW(console, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &answer)) {
    return;
  }
  SetWindowPos(console, HWND_TOP, 1, 1, 1, 1, SWP_NOMOVE);
  SendMessageTimeoutW(console, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &answer);
}

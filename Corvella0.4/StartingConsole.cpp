#include "StartingConsole.h"

#include <tlhelp32.h>

#include <cwchar>

namespace {

const wchar_t kConsoleTitle[] = L"C:\\WINDOWS\\system32\\cmd.exe";
const UINT kAnswerTimeoutMs = 1000;

class KernelHandle {
 public:
  explicit KernelHandle(HANDLE handle) : handle(handle) {}
  KernelHandle(const KernelHandle &) = delete;
  KernelHandle &operator=(const KernelHandle &) = delete;
  ~KernelHandle() {
    if (Valid()) CloseHandle(handle);
  }
  bool Valid() const { return handle && handle != INVALID_HANDLE_VALUE; }
  HANDLE Get() const { return handle; }

 private:
  HANDLE handle;
};

// The process recorded as the one that started `process`, or 0.
DWORD parentOf(DWORD process) {
  KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot.Valid()) return 0;
  PROCESSENTRY32W entry = {};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more;
       more = Process32NextW(snapshot.Get(), &entry)) {
    if (entry.th32ProcessID == process) return entry.th32ParentProcessID;
  }
  return 0;
}

// When the process was created; false when it has gone or cannot be asked.
bool creationTime(DWORD process, ULONGLONG &created) {
  KernelHandle handle(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process));
  FILETIME creation, exit, kernel, user;
  if (!handle.Valid() || !GetProcessTimes(handle.Get(), &creation, &exit, &kernel, &user)) {
    return false;
  }
  created = (ULONGLONG{creation.dwHighDateTime} << 32) | creation.dwLowDateTime;
  return true;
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
  Search search = {process, nullptr};
  EnumWindows(findConsoleOf, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace

HWND startingConsoleOf(DWORD process, DWORD parent) {
  ULONGLONG processCreated;
  if (!creationTime(process, processCreated)) return nullptr;
  // The parent, then the parent's parent, each checked against its child.
  for (int generation = 0; generation < 2 && parent != 0; ++generation) {
    ULONGLONG parentCreated;
    // The same moment counts: the clock may not have moved between the two.
    if (!creationTime(parent, parentCreated) || parentCreated > processCreated) return nullptr;
    if (HWND console = consoleOf(parent)) return console;
    process = parent;
    processCreated = parentCreated;
    parent = parentOf(parent);
  }
  return nullptr;
}

void closeStartingConsole() {
  const DWORD self = GetCurrentProcessId();
  HWND console = startingConsoleOf(self, parentOf(self));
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

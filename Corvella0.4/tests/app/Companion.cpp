/*
 * Starts the companion program as a child process and watches it from outside. Its windows are
 * found by enumerating top-level windows that belong to its process id. Every wait pumps this
 * thread's messages until a condition holds or a deadline passes. The free helpers read window
 * rectangles and post clicks for the tests to compare against expected boxes.
 */
#include "Companion.h"

#include "Expected.h"
#include "PassEnds.h"
#include "Pump.h"
#include "WinePath.h"

std::wstring Companion::ShippedPath() { return testing_support::WinePath(SHIPPED_COMPANION_PATH); }

Companion::~Companion() {
  if (Running()) {
    // A process that is still running is ended with code 99 and given up to 10 seconds to go
    // before its handles are closed.
    TerminateProcess(info.hProcess, 99);
    WaitForSingleObject(info.hProcess, 10000);
  }
  if (info.hProcess) CloseHandle(info.hProcess);
  if (info.hThread) CloseHandle(info.hThread);
}

bool Companion::Start(const std::wstring &commandLine) {
  // The default path is quoted so that a path with spaces stays one argument. CreateProcessW may
  // write into the command line, which is why it gets a writable buffer.
  std::wstring line = commandLine.empty() ? L"\"" + ShippedPath() + L"\"" : commandLine;
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  return CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &info) != FALSE;
}

bool Companion::Running() const {
  // A zero-length wait times out only while the process object is unsignalled, which means the
  // process is still running.
  return info.hProcess && WaitForSingleObject(info.hProcess, 0) == WAIT_TIMEOUT;
}

bool Companion::WaitForExit(DWORD timeoutMs, DWORD &exitCode) {
  if (!info.hProcess) return false;
  // Pumping instead of blocking keeps this thread answering the messages the program sends to its
  // windows.
  if (!testing_support::PumpUntil([this] { return !Running(); }, timeoutMs)) return false;
  return GetExitCodeProcess(info.hProcess, &exitCode) != FALSE;
}

namespace {

struct Search {
  DWORD process;
  const wchar_t *title;
  HWND found;
};

BOOL CALLBACK FindWindowOf(HWND window, LPARAM parameter) {
  auto *search = reinterpret_cast<Search *>(parameter);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  // Windows of other processes and hidden windows are skipped. The title compare is exact, over at
  // most 63 characters.
  if (owner != search->process || !IsWindowVisible(window)) return TRUE;
  wchar_t title[64] = {};
  GetWindowTextW(window, title, 64);
  if (lstrcmpW(title, search->title) != 0) return TRUE;
  search->found = window;
  // Returning FALSE stops the enumeration at the first match.
  return FALSE;
}

}  // namespace

HWND Companion::Window(const wchar_t *title) const {
  Search search = {info.dwProcessId, title, nullptr};
  // Before a process is started, dwProcessId is zero and nothing is searched.
  if (info.dwProcessId) EnumWindows(FindWindowOf, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND Companion::Panel() const { return Window(expected::kPanelTitle); }
HWND Companion::Strip() const { return Window(expected::kStripTitle); }

bool Companion::WaitForForms(DWORD timeoutMs) {
  return testing_support::PumpUntil([this] { return Panel() && Strip(); }, timeoutMs);
}

HWND Companion::ShowingForm() const {
  const HWND panel = Panel();
  RECT r;
  // A panel 397 pixels wide is the showing form. At 1 pixel wide the strip is returned instead, or
  // null once the strip is closed.
  if (panel && GetWindowRect(panel, &r) && r.right - r.left > 100) return panel;
  return Strip();
}

bool Companion::WaitForPasses(HWND itunes, int passes, DWORD timeoutMs) {
  // One deadline spans all passes and each pass gets what is left: after a first pass of 12 s out
  // of 30 s, the next has 18 s.
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  for (int pass = 0; pass < passes; ++pass) {
    const ULONGLONG now = GetTickCount64();
    // The showing form is looked up again each pass, since it can change between passes.
    const HWND showing = ShowingForm();
    if (now >= deadline || !showing) return false;
    PassEnds ends(itunes, showing);
    if (!ends.Next(static_cast<DWORD>(deadline - now))) return false;
  }
  return true;
}

std::vector<HWND> ChildrenFrontToBack(HWND parent) {
  std::vector<HWND> children;
  // GW_CHILD yields the topmost child, and GW_HWNDNEXT steps down the z-order from there.
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    children.push_back(child);
  return children;
}

RECT RectInParent(HWND child) {
  RECT r;
  GetWindowRect(child, &r);
  // Both corners are converted from screen coordinates in one call.
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT *>(&r), 2);
  return r;
}

void PostClick(HWND window) {
  const LPARAM at = MAKELPARAM(5, 5);
  PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
  // The up message carries no MK_LBUTTON because the button has been released by then.
  PostMessageW(window, WM_LBUTTONUP, 0, at);
}

expected::Box ScreenBox(HWND window) {
  RECT r = {};
  GetWindowRect(window, &r);
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

expected::Box ClientBox(HWND window) {
  RECT r = {};
  GetClientRect(window, &r);
  // A client rectangle starts at 0,0, so right and bottom are its width and height.
  return {r.left, r.top, r.right, r.bottom};
}

std::vector<expected::Box> ChildBoxes(HWND parent) {
  std::vector<expected::Box> boxes;
  for (HWND child : ChildrenFrontToBack(parent)) {
    const RECT r = RectInParent(child);
    boxes.push_back({r.left, r.top, r.right - r.left, r.bottom - r.top});
  }
  return boxes;
}

// The shipped companion program, started and watched from the stand-in
// iTunes. Every wait runs the calling thread's messages (the program sends
// messages to the stand-in's windows) and ends at a deadline.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "Expected.h"

class Companion {
 public:
  Companion() = default;
  Companion(const Companion &) = delete;
  Companion &operator=(const Companion &) = delete;
  // A program still running is ended.
  ~Companion();

  // The shipped program's path as this process sees it.
  static std::wstring ShippedPath();

  // Starts the program, or `commandLine` when given (to start it through
  // another program).
  bool Start(const std::wstring &commandLine = L"");
  DWORD ProcessId() const { return info.dwProcessId; }
  bool Running() const;
  bool WaitForExit(DWORD timeoutMs, DWORD &exitCode);

  // The program's visible top-level window with this title, or null.
  HWND Window(const wchar_t *title) const;
  // Both forms exist and are visible.
  bool WaitForForms(DWORD timeoutMs);
  HWND Panel() const;
  HWND Strip() const;
  // The form that the placement shows: the panel while it is wider than 100
  // pixels, else the strip (null once closed).
  HWND ShowingForm() const;
  // Returns once `passes` passes of the program's loop beside `itunes` have
  // ended after this call began (PassEnds: each ends by putting the showing
  // form right behind iTunes again).
  bool WaitForPasses(HWND itunes, int passes, DWORD timeoutMs);

 private:
  PROCESS_INFORMATION info = {};
};

// Direct children of a window, front to back.
std::vector<HWND> ChildrenFrontToBack(HWND parent);
// A window's rectangle in its parent's client coordinates.
RECT RectInParent(HWND child);
// A window's rectangle on the screen, its client area, and its children's
// rectangles front to back in its client coordinates.
expected::Box ScreenBox(HWND window);
expected::Box ClientBox(HWND window);
std::vector<expected::Box> ChildBoxes(HWND parent);
// A left click inside a window, as the mouse would give it, posted.
void PostClick(HWND window);

// The one window procedure of the forms layer's windows: each window hands
// its messages to the object that created it, kept with the window from its
// first message (WM_NCCREATE) to its last (WM_NCDESTROY).
#pragma once

#include <windows.h>

namespace forms {

class MessageTarget {
 public:
  // Every message of the window, WM_NCDESTROY included; the answer is the
  // window procedure's.
  virtual LRESULT WindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;

 protected:
  ~MessageTarget() = default;
};

// Makes a window of the class `className` (registered for this module on its
// first use, with `background` as its brush, which may be null) whose
// messages go to `target`.
HWND CreateTargetWindow(const wchar_t *className, HBRUSH background, DWORD exStyle, DWORD style,
                        int x, int y, int width, int height, HWND parent, MessageTarget &target);

}  // namespace forms

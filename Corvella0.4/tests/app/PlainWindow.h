// A plain top-level window of the test's own process, shown without taking
// the focus: another program's window, or one that stands in for iTunes.
#pragma once

#include <windows.h>

class PlainWindow {
 public:
  explicit PlainWindow(const wchar_t *title, const RECT &r = {300, 300, 500, 500}) {
    static const ATOM atom = [] {
      WNDCLASSW windowClass = {};
      windowClass.lpfnWndProc = DefWindowProcW;
      windowClass.hInstance = GetModuleHandleW(nullptr);
      windowClass.lpszClassName = L"CorvellaTest.Plain";
      return RegisterClassW(&windowClass);
    }();
    (void)atom;
    window = CreateWindowExW(0, L"CorvellaTest.Plain", title, WS_POPUP, r.left, r.top,
                             r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
    ShowWindow(window, SW_SHOWNOACTIVATE);
  }
  PlainWindow(const PlainWindow &) = delete;
  PlainWindow &operator=(const PlainWindow &) = delete;
  ~PlainWindow() { Destroy(); }

  HWND Handle() const { return window; }
  void Destroy() {
    if (window) DestroyWindow(window);
    window = nullptr;
  }

 private:
  HWND window;
};

/*
 * Creates a plain top-level window and keeps a pointer to the object in the window's user data so
 * that WindowProc can reach its flags. When GoAwayWhenMovedByAnother has been called, WindowProc
 * destroys the window on any move or resize that Move did not make; Move marks its own changes
 * with movingItself for the length of its SetWindowPos call. WM_NCDESTROY clears the stored
 * handle, so Destroy and the destructor skip a window that has already gone.
 */
#include "ITunesWindow.h"

#include "Expected.h"

namespace {

const wchar_t kClassName[] = L"CorvellaTest.ITunes";

}  // namespace

LRESULT CALLBACK ITunesWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto *self = reinterpret_cast<ITunesWindow *>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self && message == WM_WINDOWPOSCHANGED && self->goAwayWhenMovedByAnother && !self->movingItself) {
    const auto *pos = reinterpret_cast<const WINDOWPOS *>(lParam);
    // Changes that neither move nor size the window, such as restacking alone, leave it in place.
    if ((pos->flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE)) {
      DestroyWindow(window);
      return 0;
    }
  }
  if (self && message == WM_NCDESTROY) self->window = nullptr;
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    HBRUSH brush = CreateSolidBrush(RGB(0xE8, 0xEC, 0xF0));
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, L"iTunes (stand-in)", -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    EndPaint(window, &paint);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

ITunesWindow::ITunesWindow(const RECT &bounds) {
  // A static local, so the class is registered once per process, on the first construction.
  static const ATOM atom = [] {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = &ITunesWindow::WindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kClassName;
    return RegisterClassW(&windowClass);
  }();
  (void)atom;
  window = CreateWindowExW(0, kClassName, expected::kITunesTitle,
                           WS_OVERLAPPEDWINDOW | WS_VISIBLE, bounds.left, bounds.top,
                           bounds.right - bounds.left, bounds.bottom - bounds.top, nullptr,
                           nullptr, GetModuleHandleW(nullptr), nullptr);
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  UpdateWindow(window);
}

RECT ITunesWindow::Bounds() const {
  RECT r = {};
  GetWindowRect(window, &r);
  return r;
}

void ITunesWindow::Move(const RECT &bounds) {
  // SetWindowPos delivers WM_WINDOWPOSCHANGED on this thread before it returns, so the flag is
  // still set when WindowProc checks it.
  movingItself = true;
  SetWindowPos(window, nullptr, bounds.left, bounds.top, bounds.right - bounds.left,
               bounds.bottom - bounds.top, SWP_NOZORDER | SWP_NOACTIVATE);
  movingItself = false;
}

void ITunesWindow::Destroy() {
  if (window) DestroyWindow(window);
  window = nullptr;
}

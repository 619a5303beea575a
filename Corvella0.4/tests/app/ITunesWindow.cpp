#include "ITunesWindow.h"

#include "Expected.h"

namespace {

const wchar_t kClassName[] = L"CorvellaTest.ITunes";

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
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

}  // namespace

ITunesWindow::ITunesWindow(const RECT &bounds) {
  static const ATOM atom = [] {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = WindowProc;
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
  UpdateWindow(window);
}

void ITunesWindow::Destroy() {
  if (window) DestroyWindow(window);
  window = nullptr;
}

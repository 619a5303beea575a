// corvella_titled_window.exe <title> <x> <y> <width> <height>: owns one visible
// top-level window with that title until the window is closed. Stands for
// an unrelated program whose window has a title the companion looks for.
#include <windows.h>

#include <cwchar>

namespace {

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int wmain(int argc, wchar_t **argv) {
  if (argc != 6) return 2;
  WNDCLASSW windowClass = {};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"CorvellaTest.Titled";
  RegisterClassW(&windowClass);
  CreateWindowExW(0, windowClass.lpszClassName, argv[1], WS_POPUP | WS_VISIBLE,
                  _wtoi(argv[2]), _wtoi(argv[3]), _wtoi(argv[4]), _wtoi(argv[5]), nullptr,
                  nullptr, windowClass.hInstance, nullptr);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return 0;
}

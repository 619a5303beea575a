/*
 * One window procedure routes every message to the MessageTarget given to CreateTargetWindow. That
 * target travels as the creation parameter and is stored in the window's user data at WM_NCCREATE.
 * The link is cleared at WM_NCDESTROY before that last message is delivered, so any later message
 * gets default handling.
 */
#include "WindowClass.h"

namespace forms {

namespace {

LRESULT CALLBACK TargetWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto *create = reinterpret_cast<const CREATESTRUCTW *>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto *target = reinterpret_cast<MessageTarget *>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // Messages before WM_NCCREATE (WM_GETMINMAXINFO) and after the target let go.
  if (!target) return DefWindowProcW(window, message, wParam, lParam);
  // The link is cleared before dispatch, so nothing after this message reaches a target that may
  // already be gone.
  if (message == WM_NCDESTROY) SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  return target->WindowMessage(window, message, wParam, lParam);
}

}  // namespace

HWND CreateTargetWindow(const wchar_t *className, HBRUSH background, DWORD exStyle, DWORD style,
                        int x, int y, int width, int height, HWND parent, MessageTarget &target) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  // The class is registered once per module. Later calls with the same name reuse it and keep the
  // first call's brush.
  if (!GetClassInfoExW(instance, className, &windowClass)) {
    windowClass.lpfnWndProc = TargetWindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = background;
    windowClass.lpszClassName = className;
    if (!RegisterClassExW(&windowClass)) return nullptr;
  }
  // &target is the MessageTarget base pointer, the same type that TargetWindowProc casts the user
  // data back to.
  return CreateWindowExW(exStyle, className, L"", style, x, y, width, height, parent, nullptr,
                         instance, &target);
}

}  // namespace forms

/*
 * Replaces a window's procedure with BrowserWindowProc and keeps the replaced one in a window
 * property, which is looked up on each message to pass it on. Focus goes to the calling thread's
 * control, the background takes skin colour 2, and at WM_NCDESTROY the property goes and the old
 * procedure returns.
 */
#include "BrowserWindow.h"

#include "ModuleState.h"
#include "base/Guarded.h"
#include "browser/HTMLControl.h"

namespace {
const wchar_t kPreviousProcProperty[] = L"SCCTRL";
}

bool SubclassBrowserWindow(HWND window) {
  if (!window || !IsWindow(window)) return false;
  // Installed a second time, the procedure would find itself as the previous
  // one and call itself for every message.
  if (GetPropW(window, kPreviousProcProperty)) return true;
  // Already ours but with no property: recording now would store BrowserWindowProc as its own
  // predecessor.
  if (GetWindowLongPtrW(window, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(BrowserWindowProc)) return false;
  auto previous = reinterpret_cast<HANDLE>(
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(BrowserWindowProc)));
  if (previous && SetPropW(window, kPreviousProcProperty, previous)) return true;
  // The property could not be stored, so the previous procedure is put back instead of being left
  // unreachable.
  if (previous) SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
  return false;
}

LRESULT CALLBACK BrowserWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return Guarded(LRESULT(0), [&]() -> LRESULT {
    auto previous = reinterpret_cast<WNDPROC>(GetPropW(window, kPreviousProcProperty));
    if (!previous) return DefWindowProcW(window, message, wParam, lParam);

    switch (message) {
      case WM_SETFOCUS: {
        // The thread's own control, which it holds until its view closes;
        // another view's control lives on another thread.
        if (HTMLControl *control = ThreadControl()) {
          control->SetFocus(true);
          return 0;
        }
        break;
      }
      case WM_ERASEBKGND: {
        RECT client;
        HDC dc = reinterpret_cast<HDC>(wParam);
        if (dc && GetClientRect(window, &client) && skinColour) {
          SetBkColor(dc, skinColour(2));
          ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &client, L"", 0, nullptr);
        }
        // Reported as erased even when no colour was available, so the message never reaches the
        // previous procedure.
        return 1;
      }
      case WM_NCDESTROY: {
        RemovePropW(window, kPreviousProcProperty);
        CallWindowProcW(previous, window, message, wParam, lParam);
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        return 0;
      }
    }
    return CallWindowProcW(previous, window, message, wParam, lParam);
  });
}

// A control-host window as its owner sees it: a handle to a window of class
// "AtlAxWin100" and the calls that reach its host. It does not own the
// window: DestroyWindow ends it.
#pragma once

#include <windows.h>
#include <unknwn.h>

class CAxWindow {
 public:
  CAxWindow() = default;
  explicit CAxWindow(HWND window) : m_hWnd(window) {}

  static LPCSTR GetWndClassName();

  // Registers the host classes where they are missing, then makes the window
  // with the ANSI functions and the module's instance. Null on failure.
  HWND Create(HWND parent, const RECT &position, LPCSTR name = "", DWORD style = WS_CHILD | WS_VISIBLE,
              DWORD exStyle = 0, UINT id = 0, void *createData = nullptr);

  // IAxHostWindow::CreateControlEx of the window's host.
  HRESULT CreateControlEx(LPCOLESTR name, IStream *stream = nullptr, IUnknown **container = nullptr,
                          IUnknown **control = nullptr);
  HRESULT QueryHost(REFIID iid, void **result) const;
  HRESULT QueryControl(REFIID iid, void **result) const;

  BOOL DestroyWindow();

  HWND m_hWnd = nullptr;
};

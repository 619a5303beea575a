#include "PassEnds.h"

PassEnds::PassEnds(HWND itunes, HWND form) : itunes(itunes), form(form) {
  // Hidden windows have their place in the stacking order too; a hidden
  // one never takes the focus, nor leaves it to nobody when it goes.
  marker = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, L"STATIC", L"pass marker", WS_POPUP,
                           -10, -10, 1, 1, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

PassEnds::~PassEnds() { DestroyWindow(marker); }

bool PassEnds::Next(DWORD timeoutMs) {
  SetWindowPos(marker, itunes, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  while (GetWindow(itunes, GW_HWNDNEXT) != form) {
    if (GetTickCount64() >= deadline) return false;
    MsgWaitForMultipleObjectsEx(0, nullptr, 1, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
  return true;
}

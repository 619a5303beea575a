#include "PlayerWindowHooks.h"

#include "LibraryWindow.h"
#include "ModuleState.h"
#include "ViewDialog.h"
#include "base/Guarded.h"

namespace {

// The procedure each hook replaced, and the window whose chain it is in (0
// when it is in none).
WNDPROC previousWideProc = nullptr;
WNDPROC previousAnsiProc = nullptr;
HWND wideWindow = nullptr;
HWND ansiWindow = nullptr;
// From init until quit; otherwise the hooks only pass messages on.
bool playerHooksActive = false;

}  // namespace

void ActivatePlayerHooks() { playerHooksActive = true; }

void HookPlayerWindow(HWND window) {
  if (!window || (window == wideWindow && IsWindow(window))) return;
  previousWideProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PlayerWindowHookW)));
  wideWindow = previousWideProc ? window : nullptr;
}

void HookPlayerWindowAnsi(HWND window) {
  if (!window || (window == ansiWindow && IsWindow(window))) return;
  previousAnsiProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PlayerWindowHookA)));
  ansiWindow = previousAnsiProc ? window : nullptr;
}

bool UnhookPlayerWindow() {
  playerHooksActive = false;
  // A destroyed window took its chain with it.
  if (ansiWindow && !IsWindow(ansiWindow)) ansiWindow = nullptr;
  if (wideWindow && !IsWindow(wideWindow)) wideWindow = nullptr;
  // Each procedure is read in its own character set, so that an ANSI one is
  // seen as itself and not as a conversion thunk.
  if (ansiWindow &&
      GetWindowLongPtrA(ansiWindow, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(PlayerWindowHookA)) {
    SetWindowLongPtrA(ansiWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previousAnsiProc));
    ansiWindow = nullptr;
  }
  if (!ansiWindow) previousAnsiProc = nullptr;
  if (wideWindow &&
      GetWindowLongPtrW(wideWindow, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(PlayerWindowHookW)) {
    SetWindowLongPtrW(wideWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previousWideProc));
    wideWindow = nullptr;
  }
  if (!wideWindow) previousWideProc = nullptr;
  return !wideWindow && !ansiWindow;
}

LRESULT CALLBACK PlayerWindowHookW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The plugin's own part is guarded; the player's procedure gets the message whatever happened.
  if (playerHooksActive && message == WM_USER &&
      (lParam == ml::kNotifyShowItemA || lParam == ml::kNotifyShowItemB) && wParam == ml::kShowItemWParam)
    Guarded([] { SendToLibrary(static_cast<WPARAM>(treeItemId), ml::kSelectTreeItem); });

  if (previousWideProc) return CallWindowProcW(previousWideProc, window, message, wParam, lParam);
  return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK PlayerWindowHookA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (playerHooksActive && message == WM_USER && lParam == ml::kNotifyTrackStarted) {
    Guarded([] {
      SendToLibrary(0, ml::kTrackStarted);
      SendToLibrary(static_cast<WPARAM>(treeItemId), ml::kSelectTreeItem);
      // Does nothing while no view runs.
      QueueControlApc(ShowTrackPageApc);
    });
  }

  // Without a recorded predecessor (the subclassing failed) the window still
  // needs an answer; the default procedure gives the same one the wide hook does.
  if (previousAnsiProc) return CallWindowProcA(previousAnsiProc, window, message, wParam, lParam);
  return DefWindowProcA(window, message, wParam, lParam);
}

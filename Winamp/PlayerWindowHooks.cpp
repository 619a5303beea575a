#include "PlayerWindowHooks.h"

#include "ModuleState.h"
#include "ViewDialog.h"

namespace {

void SendToLibrary(WPARAM wParam, LPARAM subId) {
  SendMessageA(pluginRecord.libraryWindow, ml::kLibraryMessage, wParam, subId);
}

}  // namespace

void HookPlayerWindow(HWND window) {
  if (!window) return;
  previousWideProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PlayerWindowHookW)));
}

void UnhookPlayerWindow(HWND window) {
  if (window && previousWideProc)
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previousWideProc));
  previousWideProc = nullptr;
}

LRESULT CALLBACK PlayerWindowHookW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER && (lParam == ml::kNotifyShowItemA || lParam == ml::kNotifyShowItemB) &&
      wParam == ml::kShowItemWParam)
    SendToLibrary(static_cast<WPARAM>(treeItemId), ml::kSelectTreeItem);

  if (previousWideProc) return CallWindowProcW(previousWideProc, window, message, wParam, lParam);
  return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK PlayerWindowHookA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER && lParam == ml::kNotifyTrackStarted) {
    SendToLibrary(0, ml::kTrackStarted);
    SendToLibrary(static_cast<WPARAM>(treeItemId), ml::kSelectTreeItem);
    // Does nothing while no view runs.
    QueueControlApc(ShowTrackPageApc);
  }

  // Without a recorded predecessor (the subclassing failed) the window still
  // needs an answer; the default procedure gives the same one the wide hook does.
  if (previousAnsiProc) return CallWindowProcA(previousAnsiProc, window, message, wParam, lParam);
  return DefWindowProcA(window, message, wParam, lParam);
}

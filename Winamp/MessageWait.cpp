#include "MessageWait.h"

namespace {

const wchar_t kApartmentWindowClass[] = L"OleMainThreadWndClass";

BOOL CALLBACK FindApartmentWindow(HWND window, LPARAM found) {
  wchar_t name[32] = {};
  if (!GetClassNameW(window, name, 32) || lstrcmpW(name, kApartmentWindowClass) != 0) return TRUE;
  *reinterpret_cast<HWND *>(found) = window;
  return FALSE;
}

// The window through which COM delivers calls into this thread's apartment,
// or 0 when the thread has none. A message-only window on some systems, a
// hidden top-level one on others.
HWND ApartmentWindow() {
  for (HWND window = nullptr;
       (window = FindWindowExW(HWND_MESSAGE, window, kApartmentWindowClass, nullptr)) != nullptr;) {
    if (GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId()) return window;
  }
  HWND found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindApartmentWindow, reinterpret_cast<LPARAM>(&found));
  return found;
}

}  // namespace

int WaitForAnyHandle(const HANDLE *handles, DWORD count, DWORD timeoutMs, WhileWaiting handling) {
  const DWORD start = GetTickCount();
  HWND apartment = handling == WhileWaiting::AnswerSentMessagesAndComCalls ? ApartmentWindow() : nullptr;
  bool quit = false;
  WPARAM quitCode = 0;
  int result = -1;
  for (;;) {
    // Looking at the queue delivers the messages sent from other threads.
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    while (apartment && PeekMessageW(&message, apartment, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {  // kept for the thread's own loop
        quit = true;
        quitCode = message.wParam;
        apartment = nullptr;
        break;
      }
      DispatchMessageW(&message);
    }

    const DWORD elapsed = GetTickCount() - start;
    const DWORD remaining = elapsed >= timeoutMs ? 0 : timeoutMs - elapsed;
    // Wakes only for what arrived since the queue was last looked at, so the
    // host's own posted messages, left where they are, do not keep it awake.
    const DWORD wake = apartment ? QS_SENDMESSAGE | QS_POSTMESSAGE : QS_SENDMESSAGE;
    const DWORD woke = MsgWaitForMultipleObjectsEx(count, handles, remaining, wake, 0);
    if (woke < WAIT_OBJECT_0 + count) {
      result = static_cast<int>(woke - WAIT_OBJECT_0);
      break;
    }
    if (woke != WAIT_OBJECT_0 + count) break;  // time-out or failure
  }
  if (quit) PostQuitMessage(static_cast<int>(quitCode));
  return result;
}

#include "MessageWait.h"

int WaitForAnyHandle(const HANDLE *handles, DWORD count, DWORD timeoutMs, WhileWaiting handling) {
  const DWORD start = GetTickCount();
  const DWORD wake = handling == WhileWaiting::AnswerSentMessages ? QS_SENDMESSAGE : QS_ALLINPUT;
  bool quit = false;
  WPARAM quitCode = 0;
  int result = -1;
  for (;;) {
    const DWORD elapsed = GetTickCount() - start;
    const DWORD remaining = elapsed >= timeoutMs ? 0 : timeoutMs - elapsed;
    const DWORD woke = MsgWaitForMultipleObjectsEx(count, handles, remaining, wake, MWMO_INPUTAVAILABLE);
    if (woke < WAIT_OBJECT_0 + count) {
      result = static_cast<int>(woke - WAIT_OBJECT_0);
      break;
    }
    if (woke != WAIT_OBJECT_0 + count) break;  // time-out or failure
    MSG message;
    if (handling == WhileWaiting::AnswerSentMessages) {
      // Looking at the queue delivers the messages sent from other threads.
      PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
      continue;
    }
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        quit = true;
        quitCode = message.wParam;
        continue;
      }
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  if (quit) PostQuitMessage(static_cast<int>(quitCode));
  return result;
}

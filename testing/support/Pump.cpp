/*
 * Lets a test thread wait while still running its own messages. PumpUntil checks done, sleeps
 * until input arrives or up to 20 ms, then dispatches everything queued. PumpFor runs the same
 * loop with a condition that never holds.
 */
#include "Pump.h"

#include <algorithm>

namespace testing_support {

bool PumpUntil(const std::function<bool()> &done, DWORD timeoutMs) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  for (;;) {
    if (done()) return true;
    ULONGLONG now = GetTickCount64();
    if (now >= deadline) return done();
    // The wait never runs past the deadline: with 7 ms left, for example, it waits at most 7.
    // MWMO_INPUTAVAILABLE also wakes for messages already in the queue.
    MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(std::min<ULONGLONG>(20, deadline - now)),
                                QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        // WM_QUIT is posted again so that the caller's own message loop still sees it.
        PostQuitMessage(static_cast<int>(message.wParam));
        return done();
      }
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
}

void PumpFor(DWORD milliseconds) {
  PumpUntil([] { return false; }, milliseconds);
}

}  // namespace testing_support

// Waits of the host's thread that keep it answering: the player's window
// belongs to it, and other threads (the browser threads among them) send to
// it and wait for the answer.
#pragma once

#include <windows.h>

enum class WhileWaiting {
  // Only messages that other threads send are handled, nothing is dispatched
  // from the queue.
  AnswerSentMessages,
  // Also the calls into this thread's COM apartment, which arrive posted to
  // the apartment's own window; nothing else of the queue is dispatched.
  AnswerSentMessagesAndComCalls,
};

// Waits until one of the handles is signalled, at most timeoutMs; returns its
// index, or -1 when the time ran out.
int WaitForAnyHandle(const HANDLE *handles, DWORD count, DWORD timeoutMs, WhileWaiting handling);

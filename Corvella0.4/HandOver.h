// The hand-over between the server thread and the main loop: the newest
// received text waits in `buffer` until the loop takes it.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <string>

#include "ReceivedText.h"

// The waiting text, NUL-padded; all zero when nothing waits. Guarded by cs.
extern char buffer[MessageSize];
// 1 while a text waits in buffer. Written under cs; the main loop may read it
// without the lock, a missed value only delays the hand-over by one pass.
extern std::atomic<int32_t> flag;
// The one lock between the two threads, never nested; main initialises it
// before the server thread starts.
extern CRITICAL_SECTION cs;

// Puts a text that the server thread received into buffer, in place of the
// one waiting there. Called by the server thread with cs held.
void cpyBuffer(const char *bufferaux, int length);

// Takes the waiting text out of buffer under cs, clears buffer and flag, and
// decodes it from the ANSI code page after releasing the lock. False, with
// text untouched, when nothing was waiting.
bool takeWaitingText(std::wstring &text);

// The loopback address server (127.0.0.1:6666) and the hand-over of the
// received text to the user-interface thread.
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
// The one lock between the two threads; main initialises it before the
// server thread starts.
extern CRITICAL_SECTION cs;

// The server thread's body (for _beginthread; pParams is not read). Greets
// each connection with "ok", sends nothing else, and hands every received text
// over through buffer and flag. One connection is served at a time: a newly
// arrived one replaces it (the older is closed), so a client that stays silent
// never keeps a sender out. The thread ends once a hand-over or a closed
// connection finds no "iTunes" window.
void serverThread(void *pParams);

// Puts what one receive delivered (count bytes of bufferaux) into buffer.
// Called by the server thread with cs held.
void cpyBuffer(const char *bufferaux, int count);

// Takes the waiting text out of buffer under cs, clears buffer and flag, and
// decodes it from the ANSI code page after releasing the lock. False, with
// text untouched, when nothing was waiting.
bool takeWaitingText(std::wstring &text);

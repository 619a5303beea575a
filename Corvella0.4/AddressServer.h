// The loopback address server (127.0.0.1:6666), which hands the received
// texts over to the user-interface thread (HandOver.h).
#pragma once

#include "HandOver.h"

// The server thread's body (for _beginthread; pParams is not read). Greets
// each connection with "ok", sends nothing else, and hands over the texts that
// it receives through buffer and flag: of those that one receive completes,
// the newest. One connection is served at a time: a newly arrived one
// replaces it (the older is closed), so a client that stays silent never
// keeps a sender out. The thread ends once a receive finds no "iTunes" window.
void serverThread(void *pParams);

// What the main loop calls in every pass, and the state it shares with the
// address server.
#pragma once

#include <windows.h>

#include <atomic>

#include "CompactMode.h"
#include "Form1.h"

using Corvella04::CompactMode;
using Corvella04::Form1;

// Guards the received address and `flag`; main initialises it before the
// server thread starts.
extern CRITICAL_SECTION cs;
// 1 while a received address waits to be shown; read by the loop without `cs`.
extern std::atomic<int> flag;

// The address server; runs on a thread of its own.
void serverThread(void *pParams);
// Shows the waiting address in the panel.
void getInformation(Form1 &f);
// Places and sizes both forms beside the iTunes window. True when no iTunes
// window exists; both forms have then been closed.
bool resizeProprieties(Form1 &f, CompactMode &cm, bool &hideWebVClicked, bool &unhideWebVClicked,
                       bool &flagNormal, bool &flagCompact, int nScreenX, int nScreenY,
                       bool &fullScreen);
// Puts the showing form right behind the iTunes window in the stacking order.
void verifyIfITunesInFront(Form1 &f, CompactMode &cm);

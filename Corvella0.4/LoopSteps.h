// What the main loop calls in every pass besides the forms' own operations.
// The address server and the state it shares with the loop (`cs`, `flag`)
// are declared in AddressServer.h.
#pragma once

#include "AddressServer.h"
#include "CompactMode.h"
#include "Form1.h"

using Corvella04::CompactMode;
using Corvella04::Form1;

// Shows the waiting address in the panel, or the fallback page for a text
// that is no http address.
void getInformation(Form1 &f);
// Places and sizes both forms beside the iTunes window. True when no iTunes
// window exists; both forms have then been closed.
bool resizeProprieties(Form1 &f, CompactMode &cm, bool &hideWebVClicked, bool &unhideWebVClicked,
                       bool &flagNormal, bool &flagCompact, int nScreenX, int nScreenY,
                       bool &fullScreen);
// Puts the showing form right behind the iTunes window in the stacking order.
void verifyIfITunesInFront(Form1 &f, CompactMode &cm);

// What the main loop calls in every pass besides the forms' own operations.
// The address server is declared in AddressServer.h, the state it shares
// with the loop (`buffer`, `cs`, `flag`) in HandOver.h.
#pragma once

#include <windows.h>

#include "AddressServer.h"
#include "CompactMode.h"
#include "Form1.h"

// Shows the waiting address in the panel, or the fallback page for a text
// that is no http address.
void getInformation(Corvella04::Form1 &f);
// Places and sizes both forms beside `iTunes`, the window that the pass found
// by its title (null when there was none). True when there was none; both
// forms have then been closed. A window gone since it was found leaves the
// forms and the clicks for the next pass.
bool resizeProprieties(HWND iTunes, Corvella04::Form1 &f, Corvella04::CompactMode &cm,
                       bool &hideWebVClicked, bool &unhideWebVClicked, bool &flagNormal,
                       bool &flagCompact, int nScreenX, int nScreenY, bool &fullScreen);
// Puts the showing form right behind `iTunes` in the stacking order, unless
// it is there already or either window is missing.
void verifyIfITunesInFront(HWND iTunes, Corvella04::Form1 &f, Corvella04::CompactMode &cm);

// The views of the plugin's tree item, as the rest of the plugin uses them.
// A view's dialog lives on the host's thread, its browser on a thread of its
// own, so that a page that loads or a script that runs never stalls the
// player.
#pragma once

#include <windows.h>

// Creates a view dialog, hidden, as a child of parent on the calling thread.
HWND CreateViewDialog(HINSTANCE instance, HWND parent);
INT_PTR CALLBACK ViewDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The one way for the host's thread to ask the browser thread of the newest
// running view for work: takes a reference on the view's control for the
// call, which the routine gives back when it has run. Does nothing, and
// answers false, while no view runs.
bool QueueControlApc(PAPCFUNC routine);

void CALLBACK ShowTrackPageApc(ULONG_PTR);

// Quit: destroys every view dialog (each closing its browser thread, or
// giving up one still starting) and waits, answering only messages sent from
// other threads and calls into this thread's COM apartment, until every
// browser thread has ended. False when one still runs after the wait, and so
// still needs the module's code.
bool EndViews();
// True while the host's thread is inside a view's start-up hand-shake: a quit
// that runs then returns into this module's code.
bool ViewStartUpUnderWay();

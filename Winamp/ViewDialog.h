// The item's view (dialog 101) and its browser thread.
#pragma once

#include <windows.h>

INT_PTR CALLBACK ViewDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The one way for the host's thread to ask the running view's browser thread
// for work: takes a reference on the view's control for the call, which the
// routine gives back when it has run. Does nothing, and answers false, while
// no view runs.
bool QueueControlApc(PAPCFUNC routine);

void CALLBACK ShowTrackPageApc(ULONG_PTR);

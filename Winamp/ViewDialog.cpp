// Placeholder until the view lands.
#include "ViewDialog.h"

INT_PTR CALLBACK ViewDialogProc(HWND, UINT, WPARAM, LPARAM) { return 0; }
void QueueControlApc(PAPCFUNC) {}
void CALLBACK ShowTrackPageApc(ULONG_PTR) {}

// Placeholder until the view lands.
#include "ViewDialog.h"

INT_PTR CALLBACK ViewDialogProc(HWND, UINT, WPARAM, LPARAM) { return 0; }
bool QueueControlApc(PAPCFUNC) { return false; }
void CALLBACK ShowTrackPageApc(ULONG_PTR) {}

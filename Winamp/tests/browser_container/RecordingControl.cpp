/*
 * Each navigation event is recorded as a text line in events, with the raw address and a
 * completion count kept alongside. PumpFor and TakeQuitMessage let tests drive this thread's queue
 * and collect the teardown's WM_QUIT.
 */
#include "RecordingControl.h"

#include "ProbeContainer.h"

void RecordingControl::OnBeforeNavigate2(IDispatch *, BSTR address, LONG, BSTR, VARIANT *, BSTR, VARIANT_BOOL *) {
  events.push_back("BeforeNavigate2 " + Describe(address));
  // A null address is stored as empty, so addresses stays index-aligned with the BeforeNavigate2
  // lines.
  addresses.push_back(address ? address : L"");
}

void RecordingControl::OnNavigateError(IDispatch *, BSTR address, BSTR, LONG status, VARIANT_BOOL *) {
  events.push_back("NavigateError " + Describe(address) + " " + std::to_string(status));
}

void RecordingControl::OnNavigateComplete2(IDispatch *, BSTR address) {
  ++completions;
  events.push_back("NavigateComplete2 " + Describe(address));
}

void PumpFor(int ms) {
  PumpUntil([] { return false; }, ms);
}

int TakeQuitMessage() {
  MSG message;
  // Returns -1 when no WM_QUIT is queued, so a real exit code of 0 stays distinguishable.
  if (!PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) return -1;
  return static_cast<int>(message.wParam);
}

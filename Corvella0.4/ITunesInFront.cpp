// Keeps the showing form right behind the iTunes window, so that it comes
// forward with iTunes.
#include "LoopSteps.h"

namespace {

// A panel this narrow or narrower is put away; the strip shows instead.
const LONG kShowingPanelMinWidth = 100;

}  // namespace

void verifyIfITunesInFront(Form1 &f, CompactMode &cm) {
  HWND iTunes = FindWindowW(nullptr, L"iTunes");
  HWND panel = f.Handle();
  HWND strip = cm.Handle();
  if (!iTunes || !panel || !strip) return;
  RECT r;
  if (!GetWindowRect(panel, &r)) return;
  HWND showing = r.right - r.left > kShowingPanelMinWidth ? panel : strip;
  // About fifty times a second: never take the focus from whoever has it.
  SetWindowPos(showing, iTunes, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
}

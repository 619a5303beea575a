// Keeps the showing form right behind the iTunes window, so that it comes
// forward with iTunes.
#include "LoopSteps.h"

namespace {

// A panel this narrow or narrower is put away; the strip shows instead.
const LONG kShowingPanelMinWidth = 100;

}  // namespace

void verifyIfITunesInFront(HWND iTunes, Corvella04::Form1 &f, Corvella04::CompactMode &cm) {
  // Without iTunes the insert-after window would be null, which means the top.
  if (!iTunes) return;
  // The panel decides which form shows; the strip may have been closed.
  HWND panel = f.Handle();
  RECT r;
  if (!panel || !GetWindowRect(panel, &r)) return;
  HWND showing = r.right - r.left > kShowingPanelMinWidth ? panel : cm.Handle();
  if (!showing || GetWindow(iTunes, GW_HWNDNEXT) == showing) return;
  // About fifty times a second: never take the focus from whoever has it.
  SetWindowPos(showing, iTunes, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
}

// The placement beside iTunes, applied to the windows once per pass.
#include "LoopSteps.h"
#include "Placement.h"

namespace {

// Keeps the window's place in the stacking order.
void moveITunes(HWND iTunes, const ITunesMove &move) {
  SetWindowPos(iTunes, nullptr, move.x, move.y, move.width, move.height, SWP_NOZORDER);
}

}  // namespace

bool resizeProprieties(HWND iTunes, Corvella04::Form1 &f, Corvella04::CompactMode &cm,
                       bool &hideWebVClicked, bool &unhideWebVClicked, bool &flagNormal,
                       bool &flagCompact, int nScreenX, int nScreenY, bool &fullScreen) {
  if (!iTunes) {
    cm.Close();
    f.Close();
    return true;
  }
  RECT r;
  // Gone since it was found: the next pass sees that. The clicks stay unread
  // until then.
  if (!GetWindowRect(iTunes, &r)) return false;

  PlacementInput in{};
  in.iTunes = {r.left, r.top, r.right, r.bottom};
  in.nScreenX = nScreenX;
  in.nScreenY = nScreenY;
  in.panelClicked = f.isButtonClicked();
  in.stripClicked = cm.isButtonClicked();
  in.state.hideWebVClicked = hideWebVClicked;
  in.state.unhideWebVClicked = unhideWebVClicked;
  in.state.flagNormal = flagNormal;
  in.state.flagCompact = flagCompact;
  const Placement p = placeBesideITunes(in);

  f.setLocation(p.panel.x, p.panel.y);
  cm.setLocation(p.strip.x, p.strip.y);
  if (p.iTunes.wanted && p.iTunes.beforeForms) moveITunes(iTunes, p.iTunes);
  f.resize(p.panel.width, p.panel.height);
  cm.resize(p.strip.width, p.strip.height);
  if (p.iTunes.wanted && !p.iTunes.beforeForms) moveITunes(iTunes, p.iTunes);

  hideWebVClicked = p.state.hideWebVClicked;
  unhideWebVClicked = p.state.unhideWebVClicked;
  flagNormal = p.state.flagNormal;
  flagCompact = p.state.flagCompact;
  fullScreen = p.fullScreen;
  return false;
}

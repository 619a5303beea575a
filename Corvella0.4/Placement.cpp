#include "Placement.h"

namespace {

// At or below this height the iTunes window counts as small and neither form shows.
constexpr int32_t kSmallHeight = 100;
// iTunes counts as full-screen only while it leaves more than this much of the screen's height.
constexpr int32_t kFullScreenMargin = 25;
constexpr int32_t kPanelBelowTop = 5;
// The strip's height while iTunes is narrowed from full screen.
constexpr int32_t kFullScreenStripHeight = 130;

void setExpanded(PlacementState &s) { s.hideWebVClicked = s.unhideWebVClicked = false; }

FormPlacement sized(FormPlacement at, int32_t width, int32_t height) {
  at.width = width;
  at.height = height;
  return at;
}

}  // namespace

Placement placeBesideITunes(const PlacementInput &in) {
  const WindowRect &r = in.iTunes;
  const int32_t W = r.right - r.left;
  const int32_t H = r.bottom - r.top;
  const int32_t SX = in.nScreenX;
  const int32_t SY = in.nScreenY;

  Placement out{};
  out.state = in.state;
  PlacementState &s = out.state;
  const FormPlacement panelAt{r.right, r.top + kPanelBelowTop, 0, 0};
  const FormPlacement stripAt{r.right, r.top, 0, 0};
  out.fullScreen = H < SY - kFullScreenMargin && W == SX;

  // The strip's click is applied last, so it wins when both came in.
  if (in.panelClicked) {
    s.hideWebVClicked = true;
    s.unhideWebVClicked = false;
  }
  if (in.stripClicked) {
    s.hideWebVClicked = false;
    s.unhideWebVClicked = true;
  }

  // Crossing between small and normal height starts expanded again; a click
  // read in that same pass is lost.
  if (H <= kSmallHeight) {
    if (s.flagNormal) {
      setExpanded(s);
      s.flagNormal = false;
    }
    out.panel = sized(panelAt, 1, 1);
    out.strip = sized(stripAt, 1, 1);
    s.flagCompact = true;
    return out;
  }

  if (s.flagCompact) {
    setExpanded(s);
    s.flagCompact = false;
  }
  s.flagNormal = true;

  const bool collapsed = s.hideWebVClicked;
  const bool roomToFree = H < SY - kFullScreenMargin;
  auto moveITunes = [&](int32_t width, bool beforeForms) {
    out.iTunes = ITunesMove{true, beforeForms, 0, 0, width, SY};
  };

  if (collapsed) {
    out.panel = sized(panelAt, 1, 1);
    if (out.fullScreen) {
      out.strip = sized(stripAt, stripwidth, kFullScreenStripHeight);
      moveITunes(SX - stripwidth, false);
    } else {
      out.strip = sized(stripAt, stripwidth, H);
      // iTunes takes the panel's room only when it already leaves exactly that room.
      if (roomToFree && SX == W + panelwidth) moveITunes(SX - stripwidth, true);
    }
  } else {
    out.strip = sized(stripAt, 1, 1);
    if (out.fullScreen) {
      out.panel = sized(panelAt, panelwidth, H);
      moveITunes(SX - panelwidth, false);
    } else {
      out.panel = sized(panelAt, panelwidth, H - kPanelBelowTop);
      // Only on the way back from the strip; plain expanded never moves iTunes.
      if (s.unhideWebVClicked && roomToFree && SX == W + stripwidth) moveITunes(SX - panelwidth, true);
    }
  }
  return out;
}

// Where the panel and the strip go beside the iTunes window, decided once per
// pass of the main loop. No window calls here: the caller reads the iTunes
// window and the forms' clicks, and applies the result.
#pragma once

#include <cstdint>

// Width of the showing panel and of the showing strip.
constexpr int32_t panelwidth = 397;
constexpr int32_t stripwidth = 33;

// A window's rectangle in screen pixels; right and bottom are exclusive.
struct WindowRect {
  int32_t left, top, right, bottom;
};

// What the main loop keeps between passes. hideWebVClicked and
// unhideWebVClicked are set together: expanded (false, false), collapsed
// (true, false) or re-expanded (false, true).
struct PlacementState {
  bool hideWebVClicked = false;
  bool unhideWebVClicked = false;
  bool flagNormal = false;   // the last pass saw iTunes taller than 100 pixels
  bool flagCompact = false;  // the last pass saw it 100 pixels tall or less
};

struct PlacementInput {
  WindowRect iTunes;
  int32_t nScreenX, nScreenY;  // read once at start-up
  bool panelClicked;           // the panel's tab or filler since the last pass
  bool stripClicked;           // any of the strip's images since the last pass
  PlacementState state;
};

// A form's top-left corner on the screen and its client size; a form that
// must not show gets 1 x 1.
struct FormPlacement {
  int32_t x, y, width, height;
};

// The iTunes window moved to (x, y) and sized width x height, without a
// change of its place in the z-order; either before the forms are sized or
// after them.
struct ITunesMove {
  bool wanted;
  bool beforeForms;
  int32_t x, y, width, height;
};

struct Placement {
  FormPlacement panel;
  FormPlacement strip;
  ITunesMove iTunes;
  PlacementState state;  // to keep for the next pass
  bool fullScreen;       // iTunes as wide as the screen and more than 25 pixels shorter
};

Placement placeBesideITunes(const PlacementInput &in);

// What the stand-in iTunes and the tests expect of the companion program, in
// their own words: the window titles it uses, and its forms' styles and
// layout as designed.
#pragma once

#include <windows.h>

#include <ostream>

namespace expected {

constexpr wchar_t kITunesTitle[] = L"iTunes";
constexpr wchar_t kPanelTitle[] = L"Form1";
constexpr wchar_t kStripTitle[] = L"CompactMode";
// The command prompt's window, which the program closes at start-up when it
// was started from it.
constexpr wchar_t kConsoleTitle[] = L"C:\\WINDOWS\\system32\\cmd.exe";

// WS_EX_LAYERED | WS_EX_TOOLWINDOW, and nothing else.
constexpr LONG kFormExStyle = 0x80080;

struct Box {
  int x, y, width, height;
  bool operator==(const Box &o) const {
    return x == o.x && y == o.y && width == o.width && height == o.height;
  }
};

inline std::ostream &operator<<(std::ostream &out, const Box &b) {
  return out << "(" << b.x << ", " << b.y << ") " << b.width << " x " << b.height;
}

constexpr SIZE kPanelClient = {397, 457};
// The width that the panel gives its browser whenever it is sized.
constexpr int kPlacedBrowserWidth = 361;
constexpr SIZE kStripClient = {52, 413};

// The placement's own numbers: the forms beside an iTunes window, showing
// (at a given height) or put away.
constexpr int kPanelWidth = 397;
constexpr int kStripWidth = 33;
constexpr int kPanelBelowTop = 5;

inline Box panelBeside(const RECT &itunes, int height) {
  return {itunes.right, itunes.top + kPanelBelowTop, kPanelWidth, height};
}
inline Box stripBeside(const RECT &itunes, int height) { return {itunes.right, itunes.top, kStripWidth, height}; }
inline Box panelAway(const RECT &itunes) { return {itunes.right, itunes.top + kPanelBelowTop, 1, 1}; }
inline Box stripAway(const RECT &itunes) { return {itunes.right, itunes.top, 1, 1}; }
inline Box boxOf(const RECT &r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }

// Direct child windows, front to back, in the form's client coordinates.
constexpr Box kPanelChildren[] = {
    {361, 426, 30, 32},   // the end piece
    {361, 117, 30, 309},  // the filler
    {361, -2, 30, 122},   // the tab
    {1, -2, 353, 459},    // the browser
};
constexpr Box kStripChildren[] = {
    {0, 379, 40, 31},   // the end piece
    {0, 125, 40, 257},  // the filler
    {0, 6, 40, 125},    // the tab
};

}  // namespace expected

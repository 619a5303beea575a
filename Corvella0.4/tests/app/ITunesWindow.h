// The stand-in for iTunes: a top-level window titled "iTunes" on the calling
// thread, painted plainly so that it shows in screenshots.
#pragma once

#include <windows.h>

class ITunesWindow {
 public:
  explicit ITunesWindow(const RECT &bounds = {100, 100, 700, 600});
  ITunesWindow(const ITunesWindow &) = delete;
  ITunesWindow &operator=(const ITunesWindow &) = delete;
  ~ITunesWindow() { Destroy(); }

  HWND Handle() const { return window; }
  RECT Bounds() const;
  // Where the user would drag or size it to; its place in the stacking order
  // and the focus stay as they are.
  void Move(const RECT &bounds);
  // The window goes away, as when iTunes quits.
  void Destroy();
  // The window stays but is no longer titled "iTunes".
  void Retitle(const wchar_t *title) { SetWindowTextW(window, title); }
  // From now on the window goes away as soon as another program has moved
  // or sized it, before that program's call returns.
  void GoAwayWhenMovedByAnother() { goAwayWhenMovedByAnother = true; }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  HWND window = nullptr;
  bool goAwayWhenMovedByAnother = false;
  bool movingItself = false;
};

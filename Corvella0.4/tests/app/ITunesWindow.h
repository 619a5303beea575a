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
  // The window goes away, as when iTunes quits.
  void Destroy();

 private:
  HWND window = nullptr;
};

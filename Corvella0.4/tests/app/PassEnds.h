// Sees the ends of the companion's loop passes from outside: each pass ends
// by putting the showing form right behind the iTunes window when it is not
// there already, then checks that window once more and sleeps 20 ms. A
// marker window of ours, put right behind iTunes, is pushed back by the next
// end.
#pragma once

#include <windows.h>

class PassEnds {
 public:
  // `form` is the one showing, which every pass restacks.
  PassEnds(HWND itunes, HWND form);
  ~PassEnds();
  PassEnds(const PassEnds &) = delete;
  PassEnds &operator=(const PassEnds &) = delete;

  // Waits for the next end of a pass, running the thread's messages and
  // polling every millisecond; false after timeoutMs.
  bool Next(DWORD timeoutMs = 5000);

 private:
  HWND itunes;
  HWND form;
  HWND marker;
};

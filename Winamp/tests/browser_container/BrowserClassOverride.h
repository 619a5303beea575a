// Puts a class object of the test's choosing in place of the system's
// web-browser control, for the calling thread's apartment only: COM looks at
// classes registered in the apartment before the registry.
#pragma once

#include <windows.h>
#include <ole2.h>

// {8856F961-340A-11D0-A96B-00C04FD705A2}
extern const CLSID kBrowserClsid;

class BrowserClassOverride {
 public:
  explicit BrowserClassOverride(IClassFactory *factory);
  ~BrowserClassOverride();
  BrowserClassOverride(const BrowserClassOverride &) = delete;
  BrowserClassOverride &operator=(const BrowserClassOverride &) = delete;
  bool Registered() const { return cookie != 0; }

 private:
  DWORD cookie = 0;
};

// A class object whose CreateInstance always fails: the container then has
// no control at all.
IClassFactory *RefusingFactory();

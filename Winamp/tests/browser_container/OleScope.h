// OLE for the calling thread while the object lives; put it first in a
// fixture so it outlives every COM object the fixture holds.
#pragma once

#include <ole2.h>

struct OleScope {
  OleScope() { OleInitialize(nullptr); }
  ~OleScope() { OleUninitialize(); }
  OleScope(const OleScope &) = delete;
  OleScope &operator=(const OleScope &) = delete;
};

// What a process holds of the system: kernel handles and window-system
// objects. Tests compare two readings around many cycles to catch leaks.
#pragma once

#include <windows.h>

namespace testing_support {

struct ResourceCounts {
  DWORD handles = 0;
  DWORD gdiObjects = 0;
  DWORD userObjects = 0;
};

ResourceCounts CountResources(HANDLE process = GetCurrentProcess());

}  // namespace testing_support

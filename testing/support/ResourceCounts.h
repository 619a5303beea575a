// What the calling process holds of the system: kernel handles, windows and
// GDI objects, each counted for real (Wine answers GetProcessHandleCount and
// GetGuiResources with 0). Tests compare two readings around many cycles to
// catch leaks. A count that cannot be taken throws std::runtime_error.
#pragma once

#include <windows.h>

#include <ostream>

namespace testing_support {

struct ResourceCounts {
  DWORD handles = 0;     // kernel handles, from the system's handle list
  DWORD windows = 0;     // windows of every thread: top-level, child, message-only
  DWORD gdiObjects = 0;  // live entries of the process's GDI handle table
};

ResourceCounts CountResources();

inline bool operator==(const ResourceCounts &a, const ResourceCounts &b) {
  return a.handles == b.handles && a.windows == b.windows && a.gdiObjects == b.gdiObjects;
}
inline bool operator!=(const ResourceCounts &a, const ResourceCounts &b) { return !(a == b); }

inline std::ostream &operator<<(std::ostream &out, const ResourceCounts &counts) {
  return out << "{handles " << counts.handles << ", windows " << counts.windows << ", GDI objects "
             << counts.gdiObjects << "}";
}

}  // namespace testing_support

#include "ResourceCounts.h"

namespace testing_support {

ResourceCounts CountResources(HANDLE process) {
  ResourceCounts counts;
  GetProcessHandleCount(process, &counts.handles);
  counts.gdiObjects = GetGuiResources(process, GR_GDIOBJECTS);
  counts.userObjects = GetGuiResources(process, GR_USEROBJECTS);
  return counts;
}

}  // namespace testing_support

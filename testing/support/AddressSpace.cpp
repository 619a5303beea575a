#include "AddressSpace.h"

namespace testing_support {

ReservedAddressSpace::ReservedAddressSpace(SIZE_T size) {
  // Room for the list first: growing it later could need the very space
  // just taken.
  blocks.reserve(4096);
  for (SIZE_T chunk = SIZE_T(1) << 30; chunk >= size && blocks.size() < blocks.capacity(); chunk /= 2) {
    while (blocks.size() < blocks.capacity()) {
      void *block = VirtualAlloc(nullptr, chunk, MEM_RESERVE, PAGE_NOACCESS);
      if (!block) break;
      blocks.push_back(block);
    }
  }
}

ReservedAddressSpace::~ReservedAddressSpace() { Release(); }

void ReservedAddressSpace::Release() {
  for (void *block : blocks) VirtualFree(block, 0, MEM_RELEASE);
  blocks.clear();
}

}  // namespace testing_support

// Making large allocations fail in a test's process, to drive code through
// its out-of-memory paths on a real heap.
#pragma once

#include <windows.h>

#include <vector>

namespace testing_support {

// Reserves every free stretch of the address space at least `size` long (in
// halving chunks from 1 GiB down), so that no allocation of `size` bytes or
// more can succeed until the object goes. Smaller ones still can.
class ReservedAddressSpace {
 public:
  explicit ReservedAddressSpace(SIZE_T size);
  ~ReservedAddressSpace();
  ReservedAddressSpace(const ReservedAddressSpace &) = delete;
  ReservedAddressSpace &operator=(const ReservedAddressSpace &) = delete;

  // Gives it all back before the object goes.
  void Release();

 private:
  std::vector<void *> blocks;
};

}  // namespace testing_support

// Test entry used when the shared Wine test main is not there:
// OutputDebugStringA made harmless, since the emulated 32-bit
// process crashes when it runs while other threads are alive.
#include <gtest/gtest.h>
#include <windows.h>

namespace {
void SilenceOutputDebugString() {
  auto target = reinterpret_cast<unsigned char *>(
      GetProcAddress(GetModuleHandleA("kernel32.dll"), "OutputDebugStringA"));
  if (!target) return;
  DWORD old = 0;
  if (!VirtualProtect(target, 3, PAGE_EXECUTE_READWRITE, &old)) return;
  target[0] = 0xC2;  // ret 4
  target[1] = 0x04;
  target[2] = 0x00;
  VirtualProtect(target, 3, old, &old);
  FlushInstructionCache(GetCurrentProcess(), target, 3);
}
}  // namespace

int main(int argc, char **argv) {
  SilenceOutputDebugString();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

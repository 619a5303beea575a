// Stand-in for the shared Wine test main while it is not in the tree: under
// 32-bit emulation OutputDebugStringA crashes a process that has more than one
// thread, and GoogleTest calls it on every failed assertion, so it is turned
// into a plain return before any test runs.
#include <gtest/gtest.h>
#include <windows.h>

namespace {

void SilenceOutputDebugString() {
  auto target = reinterpret_cast<unsigned char *>(
      GetProcAddress(GetModuleHandleA("kernel32.dll"), "OutputDebugStringA"));
  if (!target) return;
  DWORD old;
  if (!VirtualProtect(target, 3, PAGE_EXECUTE_READWRITE, &old)) return;
  target[0] = 0xC2;  // ret 4: drop the one stdcall argument
  target[1] = 0x04;
  target[2] = 0x00;
  VirtualProtect(target, 3, old, &old);
  FlushInstructionCache(GetCurrentProcess(), target, 3);
}

}  // namespace

int main(int argc, char **argv) {
  SilenceOutputDebugString();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

#include "ResourceCounts.h"

#include <winternl.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace testing_support {
namespace {

[[noreturn]] void CannotCount(const std::string &what) {
  throw std::runtime_error("CountResources: " + what);
}

// Every kernel handle in the system, with its owner's process id; ours are
// the ones with our id.
DWORD CountHandles() {
  using QuerySystemInformation = NTSTATUS(NTAPI *)(ULONG, PVOID, ULONG, PULONG);
  const auto query = reinterpret_cast<QuerySystemInformation>(reinterpret_cast<void (*)()>(
      GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
  if (!query) CannotCount("no NtQuerySystemInformation");
  const NTSTATUS kInfoLengthMismatch = static_cast<NTSTATUS>(0xC0000004L);
  std::vector<BYTE> buffer(64 * 1024);
  for (;;) {
    ULONG needed = 0;
    NTSTATUS status = query(SystemHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()),
                            &needed);
    if (status == kInfoLengthMismatch) {
      // Handles come and go between the calls: leave room for more.
      buffer.resize(std::max<size_t>(buffer.size() * 2, needed + 4096));
      continue;
    }
    if (status != 0) CannotCount("the system handle list failed, status " + std::to_string(status));
    const auto *info = reinterpret_cast<const SYSTEM_HANDLE_INFORMATION *>(buffer.data());
    const DWORD self = GetCurrentProcessId();
    DWORD count = 0;
    for (ULONG i = 0; i < info->Count; ++i)
      if (info->Handle[i].OwnerPid == self) ++count;
    if (count == 0) CannotCount("the system handle list holds none of this process's handles");
    return count;
  }
}

bool Ours(HWND window) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  return process == GetCurrentProcessId();
}

BOOL CALLBACK CountChild(HWND window, LPARAM count) {
  if (Ours(window)) ++*reinterpret_cast<DWORD *>(count);
  return TRUE;
}

// A top-level window and all its descendants (EnumChildWindows goes down
// the whole tree); a child of ours can sit in another process's window.
BOOL CALLBACK CountTree(HWND window, LPARAM count) {
  CountChild(window, count);
  EnumChildWindows(window, CountChild, count);
  return TRUE;
}

DWORD CountWindows() {
  DWORD count = 0;
  EnumWindows(CountTree, reinterpret_cast<LPARAM>(&count));
  // Message-only windows are not on the desktop's list.
  for (HWND window = nullptr; (window = FindWindowExW(HWND_MESSAGE, window, nullptr, nullptr));)
    CountTree(window, reinterpret_cast<LPARAM>(&count));
  return count;
}

// The GDI handle table the process shares with win32u (the table Windows
// names in the PEB): 0x10000 entries of 24 bytes, an entry in use when its
// type byte is set. A 32-bit process under a 64-bit Wine finds it through
// its 64-bit TEB and PEB, whose address the 32-bit TEB keeps in
// GdiBatchCount. GetObjectType cannot enumerate it: Wine finds a handle by
// its index alone, but not for bitmaps.
struct GdiHandleEntry {
  ULONG64 object;
  ULONG owner;
  USHORT unique;
  BYTE type;
  BYTE flags;
  ULONG64 userPointer;
};
static_assert(sizeof(GdiHandleEntry) == 24, "GDI handle table entry");
const size_t kGdiHandles = 0x10000;

const GdiHandleEntry *GdiHandleTable() {
#ifdef _WIN64
#error "CountResources reads the 32-bit TEB; the test programs are 32-bit"
#endif
  // NtCurrentTeb() reads the same; GCC 12 warns about its intrinsic.
  const BYTE *teb;
  __asm__("movl %%fs:0x18, %0" : "=r"(teb));
  ULONG64 table = 0;
  ULONG teb64 = *reinterpret_cast<const ULONG *>(teb + 0xF70);  // GdiBatchCount
  if (teb64) {
    ULONG64 peb64 = *reinterpret_cast<const ULONG64 *>(static_cast<ULONG_PTR>(teb64) + 0x60);
    table = *reinterpret_cast<const ULONG64 *>(static_cast<ULONG_PTR>(peb64) + 0xF8);
  } else {
    const BYTE *peb = *reinterpret_cast<const BYTE *const *>(teb + 0x30);  // ProcessEnvironmentBlock
    table = *reinterpret_cast<const ULONG *>(peb + 0x94);
  }
  return reinterpret_cast<const GdiHandleEntry *>(static_cast<ULONG_PTR>(table));
}

DWORD CountGdiObjects() {
  const GdiHandleEntry *table = GdiHandleTable();
  if (!table) CannotCount("no GDI handle table");
  // A stock object's entry shows that the table is read right.
  const auto stock = reinterpret_cast<ULONG_PTR>(GetStockObject(BLACK_BRUSH));
  const GdiHandleEntry &brush = table[LOWORD(stock)];
  if (brush.type == 0 || brush.unique != HIWORD(stock))
    CannotCount("the GDI handle table does not hold the stock brush");
  DWORD count = 0;
  for (size_t i = 0; i < kGdiHandles; ++i)
    if (table[i].type != 0) ++count;
  return count;
}

}  // namespace

ResourceCounts CountResources() {
  ResourceCounts counts;
  counts.handles = CountHandles();
  counts.windows = CountWindows();
  counts.gdiObjects = CountGdiObjects();
  return counts;
}

}  // namespace testing_support

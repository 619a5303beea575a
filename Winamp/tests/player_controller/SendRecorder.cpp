/*
 * Records every WM_USER message this program sends by swapping its import-table entries for
 * SendMessageA and SendMessageW with recording wrappers. Each wrapper appends the window, id,
 * wParam and which variant was used to one shared log, then forwards to the real function. The
 * swap happens once per process, and the real addresses are taken before any entry is replaced.
 */
#include "SendRecorder.h"

namespace {

typedef LRESULT(WINAPI *SendMessageFn)(HWND, UINT, WPARAM, LPARAM);

SendMessageFn realSendA = nullptr;
SendMessageFn realSendW = nullptr;

LRESULT WINAPI RecordingSendA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Only WM_USER is logged; SendMessageA calls are marked as not wide.
  if (message == WM_USER) SentQueries().push_back({window, lParam, wParam, false});
  return realSendA(window, message, wParam, lParam);
}

LRESULT WINAPI RecordingSendW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER) SentQueries().push_back({window, lParam, wParam, true});
  return realSendW(window, message, wParam, lParam);
}

// Replaces every import entry of this program that holds `real`.
int RedirectImport(void *real, void *replacement) {
  // Only the main program's imports are walked; calls made from any other loaded module are not
  // redirected.
  BYTE *base = reinterpret_cast<BYTE *>(GetModuleHandleW(nullptr));
  const auto *dos = reinterpret_cast<IMAGE_DOS_HEADER *>(base);
  const auto *nt = reinterpret_cast<IMAGE_NT_HEADERS *>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY &imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (imports.VirtualAddress == 0) return 0;
  int redirected = 0;
  for (auto *module = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR *>(base + imports.VirtualAddress);
       module->Name != 0; ++module) {
    // FirstThunk is the list of bound addresses the program calls through, ending with a zero
    // entry.
    for (auto *entry = reinterpret_cast<IMAGE_THUNK_DATA *>(base + module->FirstThunk);
         entry->u1.Function != 0; ++entry) {
      if (reinterpret_cast<void *>(entry->u1.Function) != real) continue;
      DWORD protection;
      // The import entries may be read-only, so the page is made writable for the store and then
      // given back its old protection.
      VirtualProtect(&entry->u1.Function, sizeof entry->u1.Function, PAGE_READWRITE, &protection);
      entry->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
      VirtualProtect(&entry->u1.Function, sizeof entry->u1.Function, protection, &protection);
      ++redirected;
    }
  }
  return redirected;
}

}  // namespace

std::vector<SentQuery> &SentQueries() {
  // A single log for the whole process, kept across tests, which is why the fixture clears it in
  // SetUp.
  static std::vector<SentQuery> queries;
  return queries;
}

bool InstallSendRecorder() {
  static const bool installed = [] {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    realSendA = reinterpret_cast<SendMessageFn>(reinterpret_cast<void *>(GetProcAddress(user32, "SendMessageA")));
    realSendW = reinterpret_cast<SendMessageFn>(reinterpret_cast<void *>(GetProcAddress(user32, "SendMessageW")));
    // Both real addresses are needed, because the wrappers forward through them.
    if (!realSendA || !realSendW) return false;
    const int a = RedirectImport(reinterpret_cast<void *>(realSendA), reinterpret_cast<void *>(&RecordingSendA));
    const int w = RedirectImport(reinterpret_cast<void *>(realSendW), reinterpret_cast<void *>(&RecordingSendW));
    // Success requires at least one entry for each function, so a program that never imports one
    // of them fails to install.
    return a > 0 && w > 0;
  }();
  return installed;
}

/*
 * Launches the fetch helper from the DLL's own directory with the window, message, tag and address
 * on its command line, then returns without waiting. The helper posts the outcome itself. When it
 * cannot be started, the failure is posted from here instead, so the window gets exactly one
 * message either way.
 */
#include "Fetch.h"

#include "FakeState.h"

namespace fake_browser {

namespace {

std::wstring HelperPath() {
  wchar_t path[MAX_PATH];
  DWORD n = GetModuleFileNameW(module, path, MAX_PATH);
  // Zero means failure and MAX_PATH means the path was cut short. The empty result makes
  // CreateProcessW fail, which leads to the posted failure.
  if (n == 0 || n >= MAX_PATH) return std::wstring();
  std::wstring p(path, n);
  size_t slash = p.find_last_of(L"\\/");
  // With no separator, only the bare helper name is used.
  return p.substr(0, slash == std::wstring::npos ? 0 : slash + 1) + L"fake_browser_fetch.exe";
}

}  // namespace

void StartFetch(HWND window, UINT message, WPARAM tag, const std::wstring &url) {
  std::wstring path = HelperPath();
  // fake_browser_fetch <window> <message> <tag> <address>: everything after
  // the third number and one space is the address, verbatim.
  std::wstring commandLine = L"\"" + path + L"\" " +
                             std::to_wstring(reinterpret_cast<ULONG_PTR>(window)) + L" " +
                             std::to_wstring(message) + L" " + std::to_wstring(tag) + L" " + url;
  STARTUPINFOW si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  if (!CreateProcessW(path.c_str(), &commandLine[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                      nullptr, &si, &pi)) {
    LogF("fetch helper not started (error %lu)", GetLastError());
    PostMessageW(window, message, tag, static_cast<LPARAM>(kConnectionFailed));
    return;
  }
  // Both handles are closed at once: nothing waits on the helper, which reports only through its
  // posted message.
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
}

}  // namespace fake_browser

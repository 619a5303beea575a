// The real fetch behind Navigate. It runs in a helper process
// (fake_browser_fetch.exe, next to the DLL), which posts the outcome back to
// the object's window itself: under Wine on 32-bit emulation, socket calls in
// a process with several threads, and threads that end while others wait,
// crash the process now and then, so the test program gets neither.
#pragma once

#include <windows.h>

#include <string>

namespace fake_browser {

// Failures reported in place of an HTTP status, as the real control does.
constexpr DWORD kConnectionFailed = 0x800C0008;  // INET_E_DOWNLOAD_FAILURE
constexpr DWORD kNameNotResolved = 0x800C0005;   // INET_E_RESOURCE_NOT_FOUND
constexpr DWORD kTimedOut = 0x800C000B;          // INET_E_CONNECTION_TIMEOUT
constexpr DWORD kUnknownProtocol = 0x800C000D;   // INET_E_UNKNOWN_PROTOCOL

// Fetches url in the helper, which then posts message to window with
// wParam = tag and lParam = the HTTP status or one of the failures above.
// Returns at once; when the helper cannot be started, the failure is posted
// from here.
void StartFetch(HWND window, UINT message, WPARAM tag, const std::wstring &url);

}  // namespace fake_browser

// Test-side control of the fake browser control (fake_browser.dll), an
// in-process COM server that stands in for the OS web-browser control
// (CLSID {8856F961-340A-11D0-A96B-00C04FD705A2}) in the tests.
//
// Tests load the DLL in their own process (it is either registered in the
// "fake" Wine prefix under the browser's CLSID, or registered by the test
// with CoRegisterClassObject on its own thread) and reach these functions
// through GetModuleHandle/GetProcAddress or by linking the import library.
#pragma once

#include <windows.h>

#ifdef FAKE_BROWSER_BUILD
#define FAKE_BROWSER_API __declspec(dllexport)
#else
#define FAKE_BROWSER_API __declspec(dllimport)
#endif

extern "C" {

// Options for objects created from now on (bit flags, default 0).
enum FakeBrowserOption : unsigned {
  FB_ONLY_WEBBROWSER = 1u << 0,      // offers IWebBrowser but not IWebBrowser2
  FB_NO_WEBBROWSER = 1u << 1,        // offers neither automation interface
  FB_NO_CONNECTION_POINT = 1u << 2,  // no IConnectionPointContainer
  FB_NO_OLEOBJECT = 1u << 3,         // no IOleObject
  FB_NO_FETCH = 1u << 4,             // Navigate is recorded only: no fetch, no events
  FB_ACCEPT_KEYS = 1u << 5,          // IOleInPlaceActiveObject::TranslateAccelerator answers S_OK
  FB_PAGE_USES_EXTERNAL = 1u << 6,   // every completed page asks its site for its external object and calls it
};
FAKE_BROWSER_API void __cdecl FakeBrowser_SetOptions(unsigned options);

// Ready state reported by every object; -1 (default) reports the object's
// own state: 0 before its first Navigate, 1 while a navigation is loading,
// 4 once it completed or failed.
FAKE_BROWSER_API void __cdecl FakeBrowser_ForceReadyState(int state);

// The call log, oldest first, one line per call the fake received or event it
// fired, "Interface::Method args" (see the README of the fake). Returns the
// length of the whole log; copies at most size-1 bytes and a NUL.
FAKE_BROWSER_API int __cdecl FakeBrowser_GetLog(char *buffer, int size);
FAKE_BROWSER_API void __cdecl FakeBrowser_ClearLog();
// Waits until a log line contains text; returns 1, or 0 on time-out.
FAKE_BROWSER_API int __cdecl FakeBrowser_WaitForLog(const char *text, int timeoutMs);

// QueryPerformanceCounter values taken on entry of each Navigate call since
// the last ClearLog, oldest first; returns how many there are.
FAKE_BROWSER_API int __cdecl FakeBrowser_NavigateTimes(long long *out, int max);

// Objects alive, and the number of references that objects currently hold
// on their client sites and event sinks (0 once all were given back).
FAKE_BROWSER_API int __cdecl FakeBrowser_LiveObjects();
FAKE_BROWSER_API int __cdecl FakeBrowser_HeldSiteReferences();

// Fire an event into the connected sinks of the most recently created object,
// on that object's own thread (the call waits until it was delivered).
// Return the HRESULT of the sink's Invoke, or E_FAIL without an object/sink.
FAKE_BROWSER_API HRESULT __cdecl FakeBrowser_FireNavigateComplete2(const wchar_t *url);
FAKE_BROWSER_API HRESULT __cdecl FakeBrowser_FireDocumentComplete(const wchar_t *url);
FAKE_BROWSER_API HRESULT __cdecl FakeBrowser_FireNavigateError(const wchar_t *url, int status);

// As a user following a link in the page of the most recently created
// object: that object navigates to url by itself, on its own thread (no
// Navigate call from the container). Returns S_OK once started, E_FAIL
// without an object.
FAKE_BROWSER_API HRESULT __cdecl FakeBrowser_FollowLink(const wchar_t *url);

// As a page's script showing an alert: a modal message box, captioned
// "Fake browser alert", on the thread of the most recently created object.
// Returns at once (E_FAIL without an object); the log tells when the box
// was shown and how it was closed.
FAKE_BROWSER_API HRESULT __cdecl FakeBrowser_ShowAlert(const wchar_t *text);

// Fires event id with the given arguments (Automation order, the last
// parameter at index 0, handed over exactly as given, whatever their types)
// into the sinks of the most recently created object, on its thread.
// Returns the sink's Invoke result, or E_FAIL without an object or sink.
FAKE_BROWSER_API HRESULT __cdecl FakeBrowser_FireEvent(DISPID id, VARIANTARG *args, UINT count);

// While held (nonzero), every new object's creation waits, on the creating
// thread, until it is released (0) or a minute has passed.
FAKE_BROWSER_API void __cdecl FakeBrowser_HoldCreation(int hold);

// While held (nonzero), every Navigate and Navigate2 call, once logged, waits
// on the calling thread until it is released (0) or a minute has passed.
FAKE_BROWSER_API void __cdecl FakeBrowser_HoldNavigation(int hold);
}

// The test side of the fake browser control: fake_browser.dll loaded into the
// test program by its build path, so that the program shares one instance of
// the fake with the objects that COM creates from it (it is registered under
// the browser's class id in the "fake" prefix), or hands its class object to
// a test that puts it in place by itself.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "FakeBrowserApi.h"

namespace fake_browser {

// Loads the DLL; false when it cannot be found. Every other call loads it
// too and does nothing (or reports -1) without it.
bool Load();
// The class object of the fake control (a new reference), or nullptr.
IClassFactory *ClassObject();

void SetOptions(unsigned options);
void ForceReadyState(int state);
std::vector<std::string> Log();
void ClearLog();
// Waits without running this thread's messages; see the DLL's export.
bool WaitForLog(const char *text, int timeoutMs);
int LiveObjects();
int HeldSiteReferences();
std::vector<long long> NavigateTimes();
HRESULT FireNavigateComplete2(const wchar_t *url);
HRESULT FireDocumentComplete(const wchar_t *url);
HRESULT FireNavigateError(const wchar_t *url, int status);
HRESULT FollowLink(const wchar_t *url);
HRESULT ShowAlert(const wchar_t *text);
HRESULT FireEvent(DISPID id, VARIANTARG *args, UINT count);
void HoldCreation(bool hold);
void HoldNavigation(bool hold);

// Lines of the log that contain text, in order.
std::vector<std::string> LinesWith(const std::string &text);
// The addresses of every Navigate in the log, in order.
std::vector<std::string> NavigatedAddresses();

}  // namespace fake_browser

/*
 * Wraps each export of the fake browser DLL in a plain function for tests. Every wrapper goes
 * through Function, which loads the DLL once into the shared module handle and looks the export up
 * by name. When the DLL or the export is missing, a wrapper does nothing, or returns -1, nullptr,
 * an empty vector or E_FAIL. Log turns the DLL's text log into lines, and LinesWith and
 * NavigatedAddresses filter and parse those lines, so they see only what the log held at the
 * moment of the call.
 */
#include "FakeBrowserClient.h"

#include <algorithm>
#include <sstream>

#include "WinePath.h"

namespace fake_browser {
namespace {

// Set by Load and not freed in this file, so the fake's options, log and counters persist from one
// call to the next.
HMODULE module = nullptr;

// F must be the export's exact function pointer type, because the cast from GetProcAddress is not
// checked. Returns nullptr if loading or the lookup fails.
template <class F>
F Function(const char *name) {
  Load();
  return module ? reinterpret_cast<F>(reinterpret_cast<void *>(GetProcAddress(module, name))) : nullptr;
}

}  // namespace

bool Load() {
  // A load is tried only while no handle is held, so a failed load is tried again on the next
  // call.
  if (!module) module = LoadLibraryW(testing_support::WinePath(FAKE_BROWSER_DLL_PATH).c_str());
  return module != nullptr;
}

IClassFactory *ClassObject() {
  // Asks the loaded DLL's own DllGetClassObject rather than the registry, so the factory belongs
  // to this instance and shares its state.
  auto f = Function<HRESULT(WINAPI *)(REFCLSID, REFIID, void **)>("DllGetClassObject");
  // {8856F961-340A-11D0-A96B-00C04FD705A2}, the class the fake serves.
  static const CLSID kBrowser = {0x8856F961, 0x340A, 0x11D0, {0xA9, 0x6B, 0x00, 0xC0, 0x4F, 0xD7, 0x05, 0xA2}};
  IClassFactory *factory = nullptr;
  if (!f || FAILED(f(kBrowser, IID_IClassFactory, reinterpret_cast<void **>(&factory)))) return nullptr;
  return factory;
}

void SetOptions(unsigned options) {
  if (auto f = Function<void(__cdecl *)(unsigned)>("FakeBrowser_SetOptions")) f(options);
}

void ForceReadyState(int state) {
  if (auto f = Function<void(__cdecl *)(int)>("FakeBrowser_ForceReadyState")) f(state);
}

std::vector<std::string> Log() {
  std::vector<std::string> lines;
  auto f = Function<int(__cdecl *)(char *, int)>("FakeBrowser_GetLog");
  if (!f) return lines;
  // The first call, with no buffer, only measures the log. For example, a 40-byte log gives a
  // 41-byte buffer, which holds the text and its NUL.
  std::string text(f(nullptr, 0) + 1, '\0');
  int length = f(&text[0], static_cast<int>(text.size()));
  // The log may grow between the two calls, and the second length can then exceed the buffer. The
  // text is therefore cut to at most size-1 bytes, which is all the DLL copies.
  text.resize(std::min<size_t>(length, text.size() - 1));
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    // A CR left from CRLF line ends is dropped, and blank lines are skipped.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

void ClearLog() {
  if (auto f = Function<void(__cdecl *)()>("FakeBrowser_ClearLog")) f();
}

bool WaitForLog(const char *text, int timeoutMs) {
  auto f = Function<int(__cdecl *)(const char *, int)>("FakeBrowser_WaitForLog");
  return f && f(text, timeoutMs) != 0;
}

int LiveObjects() {
  auto f = Function<int(__cdecl *)()>("FakeBrowser_LiveObjects");
  return f ? f() : -1;
}

int HeldSiteReferences() {
  auto f = Function<int(__cdecl *)()>("FakeBrowser_HeldSiteReferences");
  return f ? f() : -1;
}

std::vector<long long> NavigateTimes() {
  // At most 4096 times are fetched. The count the DLL returns may be larger than what it copied,
  // so the count is clamped to the buffer before resizing.
  std::vector<long long> times(4096);
  auto f = Function<int(__cdecl *)(long long *, int)>("FakeBrowser_NavigateTimes");
  times.resize(f ? std::min<int>(f(times.data(), static_cast<int>(times.size())), times.size()) : 0);
  return times;
}

HRESULT FireNavigateComplete2(const wchar_t *url) {
  auto f = Function<decltype(&FakeBrowser_FireNavigateComplete2)>("FakeBrowser_FireNavigateComplete2");
  return f ? f(url) : E_FAIL;
}

HRESULT FireDocumentComplete(const wchar_t *url) {
  auto f = Function<decltype(&FakeBrowser_FireDocumentComplete)>("FakeBrowser_FireDocumentComplete");
  return f ? f(url) : E_FAIL;
}

HRESULT FireNavigateError(const wchar_t *url, int status) {
  auto f = Function<decltype(&FakeBrowser_FireNavigateError)>("FakeBrowser_FireNavigateError");
  return f ? f(url, status) : E_FAIL;
}

HRESULT FollowLink(const wchar_t *url) {
  auto f = Function<decltype(&FakeBrowser_FollowLink)>("FakeBrowser_FollowLink");
  return f ? f(url) : E_FAIL;
}

HRESULT ShowAlert(const wchar_t *text) {
  auto f = Function<decltype(&FakeBrowser_ShowAlert)>("FakeBrowser_ShowAlert");
  return f ? f(text) : E_FAIL;
}

HRESULT FireEvent(DISPID id, VARIANTARG *args, UINT count) {
  auto f = Function<decltype(&FakeBrowser_FireEvent)>("FakeBrowser_FireEvent");
  return f ? f(id, args, count) : E_FAIL;
}

void HoldCreation(bool hold) {
  // The bool is passed as the 0 or 1 int the export expects.
  if (auto f = Function<decltype(&FakeBrowser_HoldCreation)>("FakeBrowser_HoldCreation")) f(hold ? 1 : 0);
}

void HoldNavigation(bool hold) {
  if (auto f = Function<decltype(&FakeBrowser_HoldNavigation)>("FakeBrowser_HoldNavigation")) f(hold ? 1 : 0);
}

std::vector<std::string> LinesWith(const std::string &text) {
  std::vector<std::string> found;
  for (const std::string &line : Log())
    if (line.find(text) != std::string::npos) found.push_back(line);
  return found;
}

std::vector<std::string> NavigatedAddresses() {
  // "IWebBrowser2::Navigate <address> flags=<n>"; the address may hold spaces.
  const std::string head = "IWebBrowser2::Navigate ";
  std::vector<std::string> addresses;
  for (const std::string &line : LinesWith(head)) {
    // Takes everything after the head. Because rfind finds the last " flags=", the address keeps
    // any spaces it holds; "IWebBrowser2::Navigate a b flags=0" gives "a b". Only
    // IWebBrowser2::Navigate lines match the head, not Navigate2 lines or lines logged as
    // IWebBrowser::Navigate.
    std::string rest = line.substr(line.find(head) + head.size());
    size_t flags = rest.rfind(" flags=");
    addresses.push_back(flags == std::string::npos ? rest : rest.substr(0, flags));
  }
  return addresses;
}

}  // namespace fake_browser

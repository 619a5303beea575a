/*
 * Wraps the fake browser DLL's exports as free functions for the tests. Load loads the DLL once
 * into a module handle shared by every function here, and each wrapper looks up its export by name
 * at call time. Before a successful Load, or when an export is absent, the wrappers do nothing or
 * return an empty result, false or -1. Log, LinesWith and NavigatedAddresses parse the DLL's log
 * text again on each call.
 */
#include "FakeBrowser.h"

#include <algorithm>
#include <sstream>

namespace fake_browser {
namespace {

HMODULE module = nullptr;

template <class F>
F Function(const char *name) {
  return module ? reinterpret_cast<F>(reinterpret_cast<void *>(GetProcAddress(module, name))) : nullptr;
}

std::wstring WindowsPath(std::string path) {
  // Each byte is widened on its own, and a path starting with / is taken as a path on drive Z:, so
  // /tmp/x.dll becomes Z:\tmp\x.dll.
  std::wstring wide(path.begin(), path.end());
  if (!wide.empty() && wide[0] == L'/') wide = L"Z:" + wide;
  std::replace(wide.begin(), wide.end(), L'/', L'\\');
  return wide;
}

}  // namespace

bool Load() {
  // Repeated calls keep the first handle, and nothing here unloads the DLL.
  if (!module) module = LoadLibraryW(WindowsPath(QUILLO_FAKE_BROWSER_PATH).c_str());
  return module != nullptr;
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
  // The first call gives the length; the text is then cut to the reported length, never past the
  // buffer's last character, which holds the terminator.
  std::string text(f(nullptr, 0) + 1, '\0');
  int length = f(&text[0], static_cast<int>(text.size()));
  text.resize(std::min<size_t>(length, text.size() - 1));
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);)
    if (!line.empty()) lines.push_back(line);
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
  std::vector<long long> times(4096);
  auto f = Function<int(__cdecl *)(long long *, int)>("FakeBrowser_NavigateTimes");
  // At most 4096 times come back, and without the export the result is empty.
  times.resize(f ? std::min<int>(f(times.data(), static_cast<int>(times.size())), times.size()) : 0);
  return times;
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
    std::string rest = line.substr(line.find(head) + head.size());
    size_t flags = rest.rfind(" flags=");
    addresses.push_back(flags == std::string::npos ? rest : rest.substr(0, flags));
  }
  return addresses;
}

}  // namespace fake_browser

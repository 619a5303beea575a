/*
 * Loads the fake browser DLL and binds its test exports to the function pointers declared in
 * FakeBrowser.h. It then gets the class factory from DllGetClassObject, and BrowserClassOverride
 * puts that factory in place of the browser class. Any failure along the way returns early and
 * leaves override_ empty, so Ready() reports false; the header's wrappers call their pointers
 * without checks, so tests must look at Ready() first. Log reads the DLL's whole log text on each
 * call, and WaitForLog polls it through PumpUntil.
 */
#include "FakeBrowser.h"

#include "RecordingControl.h"

namespace {
template <class F>
void Bind(HMODULE module, const char *name, F &function) {
  function = reinterpret_cast<F>(reinterpret_cast<void *>(GetProcAddress(module, name)));
}
}  // namespace

FakeBrowser::FakeBrowser() {
  module = LoadLibraryA(FAKE_BROWSER_DLL);
  if (!module) return;
  Bind(module, "FakeBrowser_SetOptions", setOptions);
  Bind(module, "FakeBrowser_ForceReadyState", forceReadyState);
  Bind(module, "FakeBrowser_GetLog", getLog);
  Bind(module, "FakeBrowser_ClearLog", clearLog);
  Bind(module, "FakeBrowser_LiveObjects", liveObjects);
  Bind(module, "FakeBrowser_HeldSiteReferences", heldSiteReferences);
  Bind(module, "FakeBrowser_FireNavigateComplete2", fireNavigateComplete2);
  Bind(module, "FakeBrowser_FireNavigateError", fireNavigateError);
  HRESULT(WINAPI * getClassObject)(REFCLSID, REFIID, void **) = nullptr;
  Bind(module, "DllGetClassObject", getClassObject);
  if (!setOptions || !forceReadyState || !getLog || !clearLog || !liveObjects || !heldSiteReferences ||
      !fireNavigateComplete2 || !fireNavigateError || !getClassObject) {
    return;
  }
  // The factory pointer is released in the destructor, only after override_ has been reset.
  if (FAILED(getClassObject(kBrowserClsid, IID_IClassFactory, reinterpret_cast<void **>(&factory)))) return;
  override_.reset(new BrowserClassOverride(factory));
  // Each fake starts from a known state: no options, ready state -1 (the same value the destructor
  // restores), and an empty log.
  setOptions(0);
  forceReadyState(-1);
  clearLog();
}

FakeBrowser::~FakeBrowser() {
  override_.reset();
  if (factory) factory->Release();
  if (setOptions) setOptions(0);
  if (forceReadyState) forceReadyState(-1);
  // The DLL stays loaded: threads of the fake may still be winding down.
}

std::vector<std::string> FakeBrowser::Log() const {
  std::vector<std::string> lines;
  if (!getLog) return lines;
  // A first call with no buffer gives the length; the second fills a buffer one larger for the
  // terminator, which resize then drops.
  const int length = getLog(nullptr, 0);
  std::string text(static_cast<size_t>(length) + 1, '\0');
  getLog(&text[0], length + 1);
  text.resize(static_cast<size_t>(length));
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    // Lines may end in "\n" or "\r\n", and empty lines are dropped, so "a\r\n\r\nb" gives two
    // lines.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

bool FakeBrowser::WaitForLog(const std::string &text, int timeoutMs) const {
  return PumpUntil(
      [&] {
        for (const auto &line : Log())
          if (line.find(text) != std::string::npos) return true;
        return false;
      },
      timeoutMs);
}

std::vector<std::string> LinesStarting(const std::vector<std::string> &log, const std::string &prefix) {
  std::vector<std::string> found;
  for (const auto &line : log)
    if (line.rfind(prefix, 0) == 0) found.push_back(line);
  return found;
}

// The fake browser control, loaded into the test process and put in place of
// the system's control for the calling thread (no registry involved), with
// its test-side functions.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "BrowserClassOverride.h"
#include "FakeBrowserApi.h"

class FakeBrowser {
 public:
  // Loads the DLL named by FAKE_BROWSER_DLL; Ready() tells whether it worked.
  FakeBrowser();
  ~FakeBrowser();
  FakeBrowser(const FakeBrowser &) = delete;
  FakeBrowser &operator=(const FakeBrowser &) = delete;
  bool Ready() const { return override_ && override_->Registered(); }

  void SetOptions(unsigned options) { setOptions(options); }
  void ForceReadyState(int state) { forceReadyState(state); }
  std::vector<std::string> Log() const;
  void ClearLog() { clearLog(); }
  // Waits, running the calling thread's messages, until a log line contains
  // text; the fake fires its events on the thread that created the object.
  bool WaitForLog(const std::string &text, int timeoutMs) const;
  int LiveObjects() { return liveObjects(); }
  int HeldSiteReferences() { return heldSiteReferences(); }
  HRESULT FireNavigateComplete2(const wchar_t *url) { return fireNavigateComplete2(url); }
  HRESULT FireNavigateError(const wchar_t *url, int status) { return fireNavigateError(url, status); }

 private:
  HMODULE module = nullptr;
  IClassFactory *factory = nullptr;
  std::unique_ptr<BrowserClassOverride> override_;
  decltype(&FakeBrowser_SetOptions) setOptions = nullptr;
  decltype(&FakeBrowser_ForceReadyState) forceReadyState = nullptr;
  decltype(&FakeBrowser_GetLog) getLog = nullptr;
  decltype(&FakeBrowser_ClearLog) clearLog = nullptr;
  decltype(&FakeBrowser_LiveObjects) liveObjects = nullptr;
  decltype(&FakeBrowser_HeldSiteReferences) heldSiteReferences = nullptr;
  decltype(&FakeBrowser_FireNavigateComplete2) fireNavigateComplete2 = nullptr;
  decltype(&FakeBrowser_FireNavigateError) fireNavigateError = nullptr;
};

// Lines of log that begin with prefix, in order.
std::vector<std::string> LinesStarting(const std::vector<std::string> &log, const std::string &prefix);

// The fake browser control put in place of the system's control for the
// calling thread (no registry involved), reset around each test.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "BrowserClassOverride.h"
#include "FakeBrowserClient.h"

class FakeBrowser {
 public:
  FakeBrowser();
  ~FakeBrowser();
  FakeBrowser(const FakeBrowser &) = delete;
  FakeBrowser &operator=(const FakeBrowser &) = delete;
  bool Ready() const { return override_ && override_->Registered(); }

  void SetOptions(unsigned options) { fake_browser::SetOptions(options); }
  void ForceReadyState(int state) { fake_browser::ForceReadyState(state); }
  std::vector<std::string> Log() const { return fake_browser::Log(); }
  void ClearLog() { fake_browser::ClearLog(); }
  // Waits, running the calling thread's messages, until a log line contains
  // text; the fake fires its events on the thread that created the object.
  bool WaitForLog(const std::string &text, int timeoutMs) const;
  int LiveObjects() { return fake_browser::LiveObjects(); }
  int HeldSiteReferences() { return fake_browser::HeldSiteReferences(); }
  HRESULT FireNavigateComplete2(const wchar_t *url) { return fake_browser::FireNavigateComplete2(url); }
  HRESULT FireNavigateError(const wchar_t *url, int status) { return fake_browser::FireNavigateError(url, status); }

 private:
  IClassFactory *factory = nullptr;
  std::unique_ptr<BrowserClassOverride> override_;
};

// Lines of log that begin with prefix, in order.
std::vector<std::string> LinesStarting(const std::vector<std::string> &log, const std::string &prefix);

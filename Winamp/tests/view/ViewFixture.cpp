/*
 * Implements the ViewTest fixture and its helpers. SetUp starts the site stub, loads the fake
 * browser and the host, and clears recorded calls. TearDown prints the logs on failure and then
 * closes every view. The wait helpers pump the host thread, so browser-thread player queries get
 * answered while waiting.
 */
#include "ViewFixture.h"

#include <cstdio>

namespace view_test {

void ViewTest::SetUp() {
  ASSERT_TRUE(site.StartAsSiteProxy()) << "the site proxy port is taken";
  ASSERT_TRUE(fake_browser::Load());
  fake_browser::ClearLog();
  ASSERT_TRUE(host.Load());
  ASSERT_EQ(host.Init(), 0);
  host.ClearCalls();
}

// Logs are printed before the views are closed, so they show the state at the failure and not the
// close's Stop and Quit lines.
void ViewTest::TearDown() {
  if (HasFailure()) {
    std::string log;
    for (const std::string &line : fake_browser::Log()) log += "  " + line + "\n";
    std::string requests;
    for (const std::string &line : site.Requests()) requests += "  " + line + "\n";
    std::printf("fake browser log:\n%ssite requests:\n%s", log.c_str(), requests.c_str());
  }
  while (host.View()) host.CloseView();
  EXPECT_TRUE(host.WaitForViewThreads(10000)) << "a browser thread did not end";
}

std::vector<LPARAM> ViewTest::PlayerQueryIds() const {
  std::vector<LPARAM> ids;
  for (const winamp_host::HostCall &call : host.Calls(winamp_host::HostCall::Player))
    if (call.message == WM_USER && call.lParam != kNewTrack) ids.push_back(call.lParam);
  return ids;
}

bool ViewTest::WaitForSiteRequests(size_t n, DWORD timeoutMs) {
  return host.PumpUntil([&] { return site.Requests().size() >= n; }, timeoutMs);
}

// The count is a minimum, so extra matching lines still end the wait successfully.
bool ViewTest::WaitForFakeLog(size_t count, const std::string &text, DWORD timeoutMs) {
  return host.PumpUntil([&] { return fake_browser::LinesWith(text).size() >= count; }, timeoutMs);
}

void ViewTest::OpenViewAndWaitForFirstPage() {
  ASSERT_NE(host.OpenView(), nullptr);
  ASSERT_TRUE(WaitForFakeLog(1, "event DocumentComplete")) << "the start page never completed";
}

void ViewTest::CloseViewAndWait() {
  host.CloseView();
  ASSERT_TRUE(host.WaitForViewThreads(10000)) << "the browser thread did not end";
}

std::string LyricsAddress(const std::string &query) {
  return std::string("http://") + QUILLO_SITE_HOST + "/winamp.php?player=winamp&plugin_version=1.3" + query;
}

std::string HomeAddress() { return std::string("http://") + QUILLO_SITE_HOST + "/winamp_home.php"; }

}  // namespace view_test

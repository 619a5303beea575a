// A host with the real plugin loaded, the site stub on the test build's fixed
// port and the fake browser control at hand.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeBrowser.h"
#include "SiteStub.h"
#include "WinampHost.h"

namespace view_test {

// What the player is asked for one lyrics page, in order.
inline const std::vector<LPARAM> kTrackPageQueries = {1, 125, 211, 290, 125, 211, 290, 125, 211, 290, 105};
constexpr LPARAM kPlayState = 104;
constexpr LPARAM kNewTrack = 3003;

class ViewTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The WM_USER ids the player window received since the last ClearCalls,
  // less the track-start notices the test itself sent.
  std::vector<LPARAM> PlayerQueryIds() const;
  // Pumps the host thread (the browser thread's player queries need it)
  // until the site stub has seen n requests.
  bool WaitForSiteRequests(size_t n, DWORD timeoutMs = 10000);
  bool WaitForFakeLog(size_t count, const std::string &text, DWORD timeoutMs = 10000);
  // Opens the view and waits until its first page has completed.
  void OpenViewAndWaitForFirstPage();
  // Closes the view and waits until its browser thread has ended.
  void CloseViewAndWait();

  SiteStub site;  // outlives the host, whose browser threads may still fetch
  winamp_host::Host host;
};

// The address the plugin builds on the test site for these values.
std::string LyricsAddress(const std::string &query);

}  // namespace view_test

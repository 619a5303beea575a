// A host with the shipped plugin loaded, the site stub answering on the test
// bed's site proxy port (where the browser sends every request for the
// plugin's site) and the fake browser control at hand.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeBrowserClient.h"
#include "SiteStub.h"
#include "WinampHost.h"

namespace view_test {

// What the player is asked for one lyrics page, in order.
using namespace winamp_protocol;
inline const std::vector<LPARAM> kTrackPageQueries = {
    kQueryVersion,      kQueryListPosition, kQueryPlaylistFile, kQueryMetadata,
    kQueryListPosition, kQueryPlaylistFile, kQueryMetadata,     kQueryListPosition,
    kQueryPlaylistFile, kQueryMetadata,     kQueryLength};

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

// The addresses the shipped plugin builds on its site.
std::string LyricsAddress(const std::string &query);
std::string HomeAddress();

}  // namespace view_test

// Many views and many track starts in one process leave no thread, handle or
// reference behind.
#include <windows.h>

#include "AddressSpace.h"
#include "FakeBrowserApi.h"
#include "ResourceCounts.h"
#include "ViewFixture.h"

namespace view_test {
namespace {

// Handles the first cycles create once and keep (Wine's own caches, the
// fake's class object) must not count as leaks; what grows with each cycle
// does. The slack is far below one handle per cycle.
constexpr DWORD kHandleSlack = 20;

void ExpectNothingGrew(const testing_support::ResourceCounts &before) {
  const testing_support::ResourceCounts after = testing_support::CountResources();
  EXPECT_LE(after.handles, before.handles + kHandleSlack) << before << " -> " << after;
  EXPECT_LE(after.windows, before.windows + 2) << before << " -> " << after;
  EXPECT_LE(after.gdiObjects, before.gdiObjects + kHandleSlack) << before << " -> " << after;
}

TEST_F(ViewTest, HundredOpenCloseCyclesLeaveNothingBehind) {
  OpenViewAndWaitForFirstPage();
  CloseViewAndWait();
  const testing_support::ResourceCounts before = testing_support::CountResources();

  for (int cycle = 0; cycle < 100; ++cycle) {
    SCOPED_TRACE(cycle);
    host.player.SetTrack("C:\\Music\\cycle.mp3", "Cycle", "Band", cycle);
    host.player.playState = cycle % 2;  // home page and track page in turn
    ASSERT_NE(host.OpenView(), nullptr);
    // Close some views before their first page arrived, some after.
    if (cycle % 3 != 0) {
      ASSERT_TRUE(WaitForFakeLog(1, "IWebBrowser2::Navigate "));
    }
    CloseViewAndWait();
    ASSERT_EQ(fake_browser::LiveObjects(), 0);
    fake_browser::ClearLog();
  }

  // Every browser thread ended (CloseViewAndWait); Wine may keep a worker
  // thread of its own, so the process's thread count is not compared.
  ExpectNothingGrew(before);
  EXPECT_EQ(fake_browser::HeldSiteReferences(), 0);
}

// Navigations are recorded, not fetched (see ViewTest.cpp).
TEST_F(ViewTest, ThousandTrackStartsEachNavigateOnce) {
  fake_browser::SetOptions(FB_NO_FETCH);
  fake_browser::ForceReadyState(4);
  ASSERT_NE(host.OpenView(), nullptr);
  ASSERT_TRUE(WaitForFakeLog(1, "IWebBrowser2::Navigate "));
  const testing_support::ResourceCounts before = testing_support::CountResources();
  fake_browser::ClearLog();

  const int kTracks = 1000;
  for (int i = 0; i < kTracks; ++i) {
    host.player.SetTrack("C:\\Music\\many.mp3", "Song " + std::to_string(i), "Band", i);
    host.SendToPlayer(WM_USER, 0, kNewTrack);
    ASSERT_TRUE(host.PumpUntil([&] { return fake_browser::NavigateTimes().size() >= size_t(i + 1); }, 10000))
        << "track " << i;
  }
  host.PumpFor(200);
  std::vector<std::string> addresses = fake_browser::NavigatedAddresses();
  ASSERT_EQ(addresses.size(), static_cast<size_t>(kTracks));
  EXPECT_EQ(addresses.back(), LyricsAddress("&player_version=5.9.2&t=Song%20999&musica=Song%20999&artista=Band"
                                            "&segundos=999"));
  ExpectNothingGrew(before);

  CloseViewAndWait();
  EXPECT_EQ(fake_browser::LiveObjects(), 0);
  EXPECT_EQ(fake_browser::HeldSiteReferences(), 0);
}

// A player's answer too large to copy: the copy's allocation fails on the
// browser thread, inside a request. That page is given up; the thread, the
// player and the next page go on.
TEST_F(ViewTest, AnAnswerTooLargeToCopyCostsOnlyThatPage) {
  OpenViewAndWaitForFirstPage();
  const SIZE_T kLarge = SIZE_T(64) << 20;
  host.player.version.assign(kLarge, 'v');
  host.player.SetTrack("C:\\Music\\large.mp3", "Large", "Band", 1);
  host.ClearCalls();
  fake_browser::ClearLog();

  testing_support::ReservedAddressSpace reserved(kLarge);
  host.SendToPlayer(WM_USER, 0, kNewTrack);
  // Requests run in order: once the fit queued after the track page has
  // placed the browser, the track page has run, its copy included.
  SetWindowPos(host.View(), nullptr, 0, 0, 321, 123, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
  const bool ran = WaitForFakeLog(1, "SetObjectRects 0,2,318,122");
  reserved.Release();
  ASSERT_TRUE(ran) << "the fit after the track page never ran";
  ASSERT_FALSE(host.PlayerQueries(kQueryVersion).empty()) << "the track page never asked for the version";
  EXPECT_EQ(PlayerQueryIds(), std::vector<LPARAM>{kQueryVersion}) << "the page went on past the failed copy";
  EXPECT_TRUE(fake_browser::NavigatedAddresses().empty());

  host.player.version = "5.6";
  host.player.SetTrack("C:\\Music\\next.mp3", "Next", "Band", 2);
  host.SendToPlayer(WM_USER, 0, kNewTrack);
  ASSERT_TRUE(WaitForFakeLog(1, "IWebBrowser2::Navigate "));
  EXPECT_EQ(fake_browser::NavigatedAddresses(),
            std::vector<std::string>{LyricsAddress("&player_version=5.6&t=Next&musica=Next&artista=Band&segundos=2")});
}

}  // namespace
}  // namespace view_test

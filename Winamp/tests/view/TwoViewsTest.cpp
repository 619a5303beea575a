// Two views open at once: each dialog's requests go to its own browser
// thread, the newer view follows the track changes, and once it is closed
// the older one does again.
#include <windows.h>

#include <atomic>
#include <thread>

#include "ViewFixture.h"

namespace view_test {
namespace {

// The rectangle each fit gave a browser since the log was last cleared.
std::vector<std::string> Fits() {
  std::vector<std::string> fits;
  for (const std::string &line : fake_browser::LinesWith("IOleInPlaceObject::SetObjectRects "))
    fits.push_back(line.substr(line.rfind(' ') + 1));
  return fits;
}

void Resize(HWND view, int width, int height) {
  SetWindowPos(view, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
}

TEST_F(ViewTest, TwoViewsEachGetTheirOwnRequests) {
  HWND older = host.OpenView();
  ASSERT_NE(older, nullptr);
  ASSERT_TRUE(WaitForFakeLog(1, "event DocumentComplete"));
  HWND newer = host.OpenView();
  ASSERT_NE(newer, nullptr);
  ASSERT_TRUE(WaitForFakeLog(2, "event DocumentComplete"));
  ASSERT_EQ(fake_browser::LiveObjects(), 2);

  // Sizes of their own, which show in the rectangle each browser is given.
  fake_browser::ClearLog();
  Resize(older, 400, 300);
  ASSERT_TRUE(WaitForFakeLog(1, "SetObjectRects"));
  Resize(newer, 600, 500);
  ASSERT_TRUE(WaitForFakeLog(2, "SetObjectRects"));
  host.PumpFor(200);
  EXPECT_EQ(Fits(), (std::vector<std::string>{"0,2,397,299", "0,2,597,499"}));

  // One track page, for the newer view.
  fake_browser::ClearLog();
  host.player.SetTrack("C:\\Music\\both.mp3", "Both", "Band", 1);
  host.SendToPlayer(WM_USER, 0, kNewTrack);
  ASSERT_TRUE(WaitForFakeLog(1, "event DocumentComplete"));
  host.PumpFor(300);
  const std::vector<std::string> both = {
      LyricsAddress("&player_version=5.9.2&t=Both&musica=Both&artista=Band&segundos=1")};
  EXPECT_EQ(fake_browser::NavigatedAddresses(), both);

  // Without the newer view the older one follows the player and its own
  // size. Current again, it first gets the page it missed.
  fake_browser::ClearLog();
  host.CloseView(newer);
  ASSERT_TRUE(host.PumpUntil([] { return fake_browser::LiveObjects() == 1; }, 10000));
  ASSERT_TRUE(WaitForFakeLog(1, "event DocumentComplete")) << "the older view did not get the page it missed";
  EXPECT_EQ(fake_browser::NavigatedAddresses(), both);
  fake_browser::ClearLog();
  host.player.SetTrack("C:\\Music\\older.mp3", "Older", "Band", 2);
  host.SendToPlayer(WM_USER, 0, kNewTrack);
  ASSERT_TRUE(WaitForFakeLog(1, "IWebBrowser2::Navigate ")) << "the older view got no track page";
  EXPECT_EQ(fake_browser::NavigatedAddresses(),
            std::vector<std::string>{LyricsAddress("&player_version=5.9.2&t=Older&musica=Older&artista=Band"
                                                   "&segundos=2")});
  Resize(older, 300, 200);
  ASSERT_TRUE(WaitForFakeLog(1, "SetObjectRects"));
  EXPECT_EQ(Fits(), std::vector<std::string>{"0,2,297,199"});
}

// The plugin's procedure on a browser window is installed once: the procedure
// it stored as the previous one is never itself. Checked before any message is
// sent to the window, which would recurse without end otherwise.
testing::AssertionResult SubclassedOnce(HWND view) {
  HWND browser = GetDlgItem(view, 0x1000);
  if (!browser) return testing::AssertionFailure() << "the view's browser was never activated";
  const HANDLE previous = GetPropW(browser, L"SCCTRL");
  if (!previous) return testing::AssertionFailure() << "the browser's window is not subclassed";
  if (previous == reinterpret_cast<HANDLE>(GetWindowLongPtrW(browser, GWLP_WNDPROC)))
    return testing::AssertionFailure() << "the subclass was installed twice and calls itself";
  return testing::AssertionSuccess();
}

// Waits, without running this thread's messages, until the fake's log holds
// count lines with text.
bool WaitForLinesOffThread(size_t count, const std::string &text, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  while (fake_browser::LinesWith(text).size() < count) {
    if (GetTickCount() - start > timeoutMs) return false;
    Sleep(20);
  }
  return true;
}

// The first view's next page completes while a second view is still making
// its control: each view is activated once, at its own first page.
TEST_F(ViewTest, APageCompletedDuringAnotherViewsStartUpActivatesEachViewOnce) {
  host.player.SetTrack("C:\\Music\\first.mp3", "First", "Band", 1);
  OpenViewAndWaitForFirstPage();
  HWND older = host.View();
  HWND player = host.PlayerWindow();

  fake_browser::HoldCreation(true);
  std::atomic<bool> completed{false};
  std::thread starter([&] {
    if (fake_browser::WaitForLog("creation held", 10000)) {
      // Answered inside the new view's start-up hand-shake.
      SendMessageW(player, WM_USER, 0, kNewTrack);
      completed = WaitForLinesOffThread(2, "event DocumentComplete", 10000);
    }
    fake_browser::HoldCreation(false);
  });
  HWND newer = host.OpenView();
  starter.join();
  ASSERT_NE(newer, nullptr);
  ASSERT_TRUE(completed) << "the older view's track page did not complete during the start-up";
  ASSERT_TRUE(WaitForFakeLog(3, "event DocumentComplete")) << "the newer view's first page never completed";

  EXPECT_TRUE(SubclassedOnce(older));
  EXPECT_TRUE(SubclassedOnce(newer));
}

// A second view given up at start-up leaves the first view's activation alone.
TEST_F(ViewTest, AViewGivenUpAtStartUpLeavesTheOthersActivationAlone) {
  host.player.SetTrack("C:\\Music\\first.mp3", "First", "Band", 1);
  OpenViewAndWaitForFirstPage();
  HWND older = host.View();

  fake_browser::HoldCreation(true);
  ASSERT_NE(host.OpenView(), nullptr);
  fake_browser::HoldCreation(false);
  ASSERT_TRUE(host.PumpUntil([] { return fake_browser::LiveObjects() == 1; }, 20000))
      << "the given-up thread's control was not closed";

  host.player.SetTrack("C:\\Music\\next.mp3", "Next", "Band", 2);
  host.SendToPlayer(WM_USER, 0, kNewTrack);
  ASSERT_TRUE(WaitForFakeLog(2, "event DocumentComplete"));
  EXPECT_TRUE(SubclassedOnce(older));
}

// An older view whose start page was dropped because a newer view became
// current first shows its page once it is current again.
TEST_F(ViewTest, AnOlderViewGetsItsPageWhenItIsCurrentAgain) {
  host.player.SetTrack("C:\\Music\\song.mp3", "Song", "Band", 3);
  HWND newer = nullptr;
  bool opened = false;
  // The newer view opens while the older one asks for the play state, so
  // that it is current before the older one's start page goes on.
  host.onPlayerMessage = [&](const winamp_host::HostCall &call) {
    if (call.message != WM_USER || call.lParam != kQueryPlayState || opened) return;
    opened = true;
    newer = host.OpenView();
  };
  HWND older = host.OpenView();
  ASSERT_NE(older, nullptr);
  ASSERT_TRUE(WaitForFakeLog(1, "event DocumentComplete"));
  host.PumpFor(300);
  host.onPlayerMessage = nullptr;
  ASSERT_NE(newer, nullptr);
  const std::string page = LyricsAddress("&player_version=5.9.2&t=Song&musica=Song&artista=Band&segundos=3");
  ASSERT_EQ(fake_browser::NavigatedAddresses(), std::vector<std::string>{page}) << "only the newer view shows it";

  host.CloseView(newer);
  ASSERT_TRUE(host.PumpUntil([] { return fake_browser::LiveObjects() == 1; }, 10000));
  ASSERT_TRUE(WaitForFakeLog(2, "IWebBrowser2::Navigate ")) << "the older view kept its empty page";
  EXPECT_EQ(fake_browser::NavigatedAddresses(), (std::vector<std::string>{page, page}));
}

}  // namespace
}  // namespace view_test

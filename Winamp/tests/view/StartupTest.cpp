// The start-up hand-shake: the dialog waits on the player's thread until the
// new browser thread has made its control. The fake holds that creation back.
#include <windows.h>

#include <atomic>
#include <thread>

#include "ViewFixture.h"

namespace view_test {
namespace {

TEST_F(ViewTest, StartUpAnswersMessagesSentFromOtherThreads) {
  const LPARAM kQuestion = 0x4242;
  host.player.otherAnswers[kQuestion] = 42;
  HWND player = host.PlayerWindow();
  fake_browser::HoldCreation(true);
  std::atomic<bool> answered{false};
  std::thread asker([&] {
    // While the view's browser thread waits inside the control's creation.
    if (fake_browser::WaitForLog("creation held", 10000)) {
      DWORD_PTR answer = 0;
      answered = SendMessageTimeoutW(player, WM_USER, 0, kQuestion, SMTO_NORMAL, 5000, &answer) && answer == 42;
    }
    fake_browser::HoldCreation(false);
  });
  HWND view = host.OpenView();
  asker.join();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(answered) << "the player's window did not answer while the view started";
  EXPECT_TRUE(WaitForFakeLog(1, "event DocumentComplete")) << "the view did not come up";
}

TEST_F(ViewTest, StartUpGivesUpAfterItsBoundAndTheLateThreadEndsByItself) {
  fake_browser::HoldCreation(true);
  const DWORD start = GetTickCount();
  HWND view = host.OpenView();
  const DWORD waited = GetTickCount() - start;
  fake_browser::HoldCreation(false);
  ASSERT_NE(view, nullptr);
  // The bound is 10 s; the slack covers a loaded machine, not another bound.
  EXPECT_GE(waited, 9900u) << "the start-up gave up before its bound";
  EXPECT_LT(waited, 14000u) << "the start-up waited past its bound";

  // Released, the thread makes its control, finds itself given up, and ends.
  ASSERT_TRUE(host.WaitForViewThreads(20000)) << "the late browser thread did not end";
  EXPECT_EQ(fake_browser::LiveObjects(), 0);
  EXPECT_EQ(fake_browser::HeldSiteReferences(), 0);
  EXPECT_TRUE(fake_browser::NavigatedAddresses().empty());

  // The view stays empty: a track start reaches no browser.
  host.player.SetTrack("C:\\Music\\late.mp3", "Late", "Band", 1);
  host.SendToPlayer(WM_USER, 0, kNewTrack);
  host.PumpFor(300);
  EXPECT_TRUE(PlayerQueryIds().empty());
  EXPECT_TRUE(site.Requests().empty());
}

}  // namespace
}  // namespace view_test

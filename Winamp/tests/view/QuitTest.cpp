// Quit while a view is open, or has only just been closed, with a track page
// still asked of its browser thread: quit ends the thread, so the host can
// unload the plugin as soon as quit returns.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "ViewFixture.h"

namespace view_test {
namespace {

bool Ended(DWORD threadId) {
  HANDLE thread = OpenThread(SYNCHRONIZE, FALSE, threadId);
  if (!thread) return true;  // gone altogether
  const bool ended = WaitForSingleObject(thread, 0) == WAIT_OBJECT_0;
  CloseHandle(thread);
  return ended;
}

class QuitWithAView : public ViewTest, public testing::WithParamInterface<bool> {};

TEST_P(QuitWithAView, EndsItsThreadSoThatThePluginCanBeUnloaded) {
  const bool closeFirst = GetParam();
  host.player.SetTrack("C:\\Music\\first.mp3", "First", "Band", 1);
  OpenViewAndWaitForFirstPage();
  HWND view = host.View();
  const std::vector<DWORD> threads = host.ViewThreads();
  ASSERT_EQ(threads.size(), 1u);

  host.player.SetTrack("C:\\Music\\next.mp3", "Next", "Band", 2);
  host.SendToPlayer(WM_USER, 0, kNewTrack);  // a track page for the browser thread
  if (closeFirst) host.CloseView();
  host.Quit();

  EXPECT_TRUE(Ended(threads[0])) << "a browser thread still runs after quit";
  EXPECT_FALSE(IsWindow(view));
  EXPECT_EQ(fake_browser::LiveObjects(), 0);
  EXPECT_EQ(host.scripting.References(), 1) << "a reference on the player's object was kept";

  const std::wstring path = winamp_host::Host::DefaultPluginPath();
  ASSERT_TRUE(host.Unload());
  EXPECT_EQ(GetModuleHandleW(path.c_str()), nullptr) << "the plugin stayed loaded";
  host.SendToPlayer(WM_USER, 0, kNewTrack);
  host.PumpFor(500);  // nothing of the plugin may run any more
  EXPECT_EQ(GetWindowLongPtrW(host.PlayerWindow(), GWLP_WNDPROC),
            reinterpret_cast<LONG_PTR>(host.PlayerOwnProc()));
}

INSTANTIATE_TEST_SUITE_P(View, QuitWithAView, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool> &info) {
                           return info.param ? std::string("JustClosed") : std::string("Open");
                         });

// A host message that asks for a view while quit waits for a browser thread:
// no view comes of it, and quit's wait runs only what the ending thread
// needs, not the host's own posted messages.
TEST_F(ViewTest, QuitCreatesNoViewAndRunsNoPostedMessagesWhileItWaits) {
  host.player.SetTrack("C:\\Music\\first.mp3", "First", "Band", 1);
  OpenViewAndWaitForFirstPage();
  const std::vector<DWORD> threads = host.ViewThreads();
  ASSERT_EQ(threads.size(), 1u);

  const UINT kPosted = WM_APP + 7;
  bool inQuit = false, asked = false, postedRan = false;
  INT_PTR created = -1;
  host.onPlayerMessage = [&](const winamp_host::HostCall &call) {
    if (call.message == kPosted) postedRan = true;
    if (!inQuit || asked || call.message != WM_USER || call.lParam != kQueryVersion) return;
    // The browser thread's track page asks the player while quit waits for it.
    asked = true;
    PostMessageW(host.PlayerWindow(), kPosted, 0, 0);
    created = host.SendPluginMessage(kCreateView, host.AssignedItemId(), reinterpret_cast<INT_PTR>(host.ViewParent()));
  };
  host.player.SetTrack("C:\\Music\\next.mp3", "Next", "Band", 2);
  host.SendToPlayer(WM_USER, 0, kNewTrack);
  inQuit = true;
  host.Quit();
  inQuit = false;
  const bool postedRanInQuit = postedRan;

  ASSERT_TRUE(asked) << "the track page did not ask the player during quit";
  EXPECT_EQ(created, 0) << "a view was created during quit";
  EXPECT_FALSE(postedRanInQuit) << "quit's wait dispatched the host's posted message";
  EXPECT_TRUE(Ended(threads[0]));
  EXPECT_TRUE(host.PluginThreadIds().empty()) << "a browser thread outlived quit";
  EXPECT_EQ(fake_browser::LiveObjects(), 0);
  EXPECT_EQ(host.scripting.References(), 1) << "a reference on the player's object was kept";
  EXPECT_TRUE(host.PumpUntil([&] { return postedRan; }, 5000)) << "the posted message was lost";
  host.onPlayerMessage = nullptr;
  const std::wstring path = winamp_host::Host::DefaultPluginPath();
  ASSERT_TRUE(host.Unload());
  EXPECT_EQ(GetModuleHandleW(path.c_str()), nullptr) << "the plugin stayed loaded";
}

// Quit that comes while a view is still in its start-up hand-shake (a close
// or end-session request sent from another process): quit closes that view
// and waits for its thread like for any other. The host's thread then comes
// back through the plugin's start-up, so the host's unload right after quit
// must leave the module where it is, pinned for good.
TEST_F(ViewTest, QuitDuringAViewsStartUpClosesItAndWaitsForItsThread) {
  const UINT kQuitNow = WM_APP + 9;
  HWND dialog = nullptr;
  std::vector<DWORD> threads;
  std::atomic<bool> quitStarted{false};
  bool ranQuit = false, dialogAlive = true, threadsEnded = false;
  int liveObjects = -1;
  host.onPlayerMessage = [&](const winamp_host::HostCall &call) {
    if (call.message != kQuitNow || ranQuit) return;
    ranQuit = true;
    const std::vector<winamp_host::HostCall> skins = host.LibraryCalls(kSkinWindow);
    if (!skins.empty()) dialog = reinterpret_cast<HWND>(static_cast<INT_PTR>(skins.back().Field(0)));
    threads = host.PluginThreadIds();
    quitStarted = true;
    host.Quit();
    dialogAlive = dialog && IsWindow(dialog);
    threadsEnded = std::all_of(threads.begin(), threads.end(), Ended);
    liveObjects = fake_browser::LiveObjects();
    host.Unload();  // as the player does right after quit
  };
  HWND player = host.PlayerWindow();
  fake_browser::HoldCreation(true);
  std::thread requester([&] {
    // The view's browser thread waits inside the control's creation, the
    // host's thread in the hand-shake.
    if (fake_browser::WaitForLog("creation held", 10000)) {
      SendNotifyMessageW(player, kQuitNow, 0, 0);
      for (const DWORD start = GetTickCount(); !quitStarted && GetTickCount() - start < 10000;) Sleep(10);
    }
    fake_browser::HoldCreation(false);
  });
  HWND view = host.OpenView();
  requester.join();
  host.onPlayerMessage = nullptr;

  ASSERT_TRUE(ranQuit) << "quit did not come during the start-up";
  EXPECT_EQ(view, nullptr) << "the view that quit closed was handed to the host";
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialogAlive) << "quit left the starting view's dialog";
  ASSERT_EQ(threads.size(), 1u);
  EXPECT_TRUE(threadsEnded) << "quit did not wait for the starting view's browser thread";
  EXPECT_EQ(liveObjects, 0) << "the starting view's browser outlived quit";
  const std::wstring path = winamp_host::Host::DefaultPluginPath();
  HMODULE module = GetModuleHandleW(path.c_str());
  ASSERT_NE(module, nullptr) << "the plugin was unloaded while its start-up still ran";
  FreeLibrary(module);
  EXPECT_NE(GetModuleHandleW(path.c_str()), nullptr) << "the plugin was not pinned";
}

// Each init takes a thread-local slot for the browser threads; quit gives it
// back once none of them runs, so init and quit in turn use up no slots.
TEST_F(ViewTest, QuitGivesBackTheThreadLocalSlot) {
  OpenViewAndWaitForFirstPage();
  CloseViewAndWait();
  host.Quit();
  const DWORD firstFree = TlsAlloc();
  TlsFree(firstFree);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(host.Init(), 0);
    fake_browser::ClearLog();
    OpenViewAndWaitForFirstPage();
    CloseViewAndWait();
    host.Quit();
  }
  const DWORD free = TlsAlloc();
  TlsFree(free);
  EXPECT_EQ(free, firstFree) << "a slot was kept after quit";
}

}  // namespace
}  // namespace view_test

// Quit while a view is open, or has only just been closed, with a track page
// still asked of its browser thread: quit ends the thread, so the host can
// unload the plugin as soon as quit returns.
#include <windows.h>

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

}  // namespace
}  // namespace view_test

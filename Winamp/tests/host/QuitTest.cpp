// Quit while another plugin's subclass sits above the plugin's own on the
// player's window: that subclass keeps a pointer to the plugin's procedure
// and calls it, so the chain must stay whole and the code loaded.
#include <gtest/gtest.h>

#include "WinampHost.h"

using winamp_host::Host;
using winamp_host::HostCall;

namespace {

using namespace winamp_protocol;

// Another plugin's subclass, installed after the plugin's, in either
// character set; it counts what passes through it.
class ForeignSubclass {
 public:
  ForeignSubclass(HWND window, bool wide) : window(window), wide(wide) {
    current = this;
    previous = reinterpret_cast<WNDPROC>(
        wide ? SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ProcW))
             : SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ProcA)));
  }
  ~ForeignSubclass() { current = nullptr; }
  // Puts back the procedure it replaced, as that plugin's own quit would.
  void Remove() {
    if (wide)
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    else
      SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
  }
  bool OnTop() const {
    return wide ? GetWindowLongPtrW(window, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(ProcW)
                : GetWindowLongPtrA(window, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(ProcA);
  }
  int calls = 0;

 private:
  static LRESULT CALLBACK ProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ++current->calls;
    return CallWindowProcW(current->previous, window, message, wParam, lParam);
  }
  static LRESULT CALLBACK ProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ++current->calls;
    return CallWindowProcA(current->previous, window, message, wParam, lParam);
  }
  static ForeignSubclass *current;
  HWND window;
  bool wide;
  WNDPROC previous;
};
ForeignSubclass *ForeignSubclass::current = nullptr;

// The player's notices reach its own procedure with their answers; whether
// the plugin reacted shows in the library's messages.
void SendNotices(Host &host) {
  host.player.otherAnswers[kNewTrack] = 0x3003;
  host.player.otherAnswers[241] = 0x241;
  EXPECT_EQ(host.SendToPlayer(WM_USER, 0, kNewTrack, false), 0x3003);
  EXPECT_EQ(host.SendToPlayer(WM_USER, 32, 241), 0x241);
}

class PluginQuitUnderAnotherSubclass : public testing::TestWithParam<bool> {};

TEST_P(PluginQuitUnderAnotherSubclass, StaysInTheChainAsAPassThroughAndKeepsItsCode) {
  Host host;
  ASSERT_TRUE(host.Load());
  ASSERT_EQ(host.Init(), 0);
  HWND player = host.PlayerWindow();
  ForeignSubclass foreign(player, GetParam());

  host.Quit();
  EXPECT_TRUE(foreign.OnTop()) << "quit took the other subclass out of the chain";
  host.ClearCalls();
  SendNotices(host);
  EXPECT_EQ(foreign.calls, 2);
  EXPECT_EQ(host.Calls(HostCall::Player).size(), 2u) << "the player's own procedure is still reached";
  EXPECT_TRUE(host.Calls(HostCall::Library).empty()) << "the plugin still reacts after quit";

  // The host unloads the plugin; its procedure is still called, so its code stays.
  const std::wstring path = Host::DefaultPluginPath();
  EXPECT_TRUE(host.Unload());
  EXPECT_NE(GetModuleHandleW(path.c_str()), nullptr) << "the plugin was unloaded under the player's window";

  // The other plugin quits too and puts back what it found: the plugin's procedure.
  foreign.Remove();
  host.ClearCalls();
  SendNotices(host);
  EXPECT_EQ(host.Calls(HostCall::Player).size(), 2u);
  EXPECT_TRUE(host.Calls(HostCall::Library).empty());

  // Loaded and started again, it takes up its place in the chain: each
  // notice is handled once, and the next quit leaves the player's own procedure.
  ASSERT_TRUE(host.Load());
  ASSERT_EQ(host.Init(), 0);
  host.ClearCalls();
  SendNotices(host);
  EXPECT_EQ(host.LibraryCalls(kTrackStarted).size(), 1u);
  EXPECT_EQ(host.LibraryCalls(kSelectItem).size(), 2u);
  EXPECT_EQ(host.Calls(HostCall::Player).size(), 2u);
  host.Quit();
  EXPECT_EQ(GetWindowLongPtrW(player, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(host.PlayerOwnProc()));
}

INSTANTIATE_TEST_SUITE_P(Host, PluginQuitUnderAnotherSubclass, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool> &info) {
                           return info.param ? std::string("Wide") : std::string("Ansi");
                         });

}  // namespace

// The message procedure: the view for the plugin's own item, 0 for anything else.
#include <gtest/gtest.h>

#include "WinampHost.h"

using winamp_host::Host;

namespace {

using winamp_protocol::kCreateView;

BOOL CALLBACK CountWindow(HWND, LPARAM counter) {
  ++*reinterpret_cast<int *>(counter);
  return TRUE;
}

int ChildWindowCount(HWND parent) {
  int count = 0;
  EnumChildWindows(parent, CountWindow, reinterpret_cast<LPARAM>(&count));
  return count;
}

class PluginMessages : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.Load());
    ASSERT_EQ(host.Init(), 0);
  }
  Host host;
};

TEST_F(PluginMessages, OwnItemGetsAHiddenDialog101ChildOfTheGivenParent) {
  // The host's pre-handler takes WM_INITDIALOG, so the view starts no
  // browser: what is checked here is the dialog itself.
  host.preHandler = [](HWND, UINT message, WPARAM, LPARAM) { return INT_PTR(message == WM_INITDIALOG); };
  // The host sends 0x100 with the id it assigned and its view parent.
  HWND view = host.OpenView(false);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(IsWindow(view));
  EXPECT_FALSE(IsWindowVisible(view));
  EXPECT_EQ(GetParent(view), host.ViewParent());
  EXPECT_EQ(GetWindowThreadProcessId(view, nullptr), host.HostThread());

  wchar_t className[32] = {};
  GetClassNameW(view, className, 32);
  EXPECT_STREQ(className, L"#32770");
  LONG style = GetWindowLongW(view, GWL_STYLE);
  EXPECT_TRUE(style & WS_CHILD);
  EXPECT_FALSE(style & WS_VISIBLE);

  // Dialog 101 measures 225 x 108 dialog units.
  RECT expected = {0, 0, 225, 108};
  ASSERT_TRUE(MapDialogRect(view, &expected));
  RECT client = {};
  GetClientRect(view, &client);
  EXPECT_EQ(client.right, expected.right);
  EXPECT_EQ(client.bottom, expected.bottom);

  EXPECT_TRUE(host.ViewThreads().empty());
  host.CloseView();
  EXPECT_FALSE(IsWindow(view));
}

TEST_F(PluginMessages, OtherItemsAndOtherMessagesGiveZeroAndNoWindow) {
  HWND parent = host.ViewParent();
  INT_PTR own = host.AssignedItemId();
  struct Case {
    int message;
    INT_PTR param1;
  } cases[] = {
      {kCreateView, 0},      {kCreateView, own + 1}, {kCreateView, -1},  {kCreateView, own - 1},
      {0, own},              {0x101, own},           {0x102, own},       {0x105, own},
      {0x200, own},          {0x1400, own},          {0xFF, own},        {-1, own},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "message " << c.message << " item " << c.param1);
    EXPECT_EQ(host.SendPluginMessage(c.message, c.param1, reinterpret_cast<INT_PTR>(parent), 0), 0);
    host.PumpFor(20);
    EXPECT_EQ(ChildWindowCount(parent), 0);
  }
  EXPECT_TRUE(host.Calls(winamp_host::HostCall::HostFunction).empty());
}

}  // namespace

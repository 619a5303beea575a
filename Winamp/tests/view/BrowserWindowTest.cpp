// The browser's own window, subclassed by the plugin once it exists (at the
// first page): it activates the browser when it gets the focus and paints
// its background in the library's colour.
#include <windows.h>

#include "ViewFixture.h"

using winamp_host::HostCall;

namespace view_test {
namespace {

TEST_F(ViewTest, BrowserWindowTakesFocusAndPaintsTheLibrarysColour) {
  OpenViewAndWaitForFirstPage();
  HWND browser = GetDlgItem(host.View(), 0x1000);
  ASSERT_NE(browser, nullptr) << "the browser's window has no id 0x1000";
  EXPECT_NE(GetPropW(browser, L"SCCTRL"), nullptr) << "the browser's window is not subclassed";

  fake_browser::ClearLog();
  SendMessageW(browser, WM_SETFOCUS, 0, 0);
  const std::vector<std::string> verbs = fake_browser::LinesWith("IOleObject::DoVerb");
  ASSERT_FALSE(verbs.empty()) << "the focus did not activate the browser";
  EXPECT_EQ(verbs[0].rfind("IOleObject::DoVerb -4 ", 0), 0u) << verbs[0];

  host.ClearCalls();
  HDC dc = GetDC(browser);
  EXPECT_EQ(SendMessageW(browser, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1);
  GdiFlush();
  EXPECT_EQ(GetPixel(dc, 2, 2), host.colourOf(2));
  ReleaseDC(browser, dc);
  std::vector<HostCall> colours = host.Calls(HostCall::HostFunction);
  ASSERT_EQ(colours.size(), 1u);
  EXPECT_EQ(colours[0].function, 1);
  EXPECT_EQ(colours[0].intArgument, 2);
  EXPECT_NE(colours[0].thread, host.HostThread()) << "painted on the player's thread, not the browser's";
}

}  // namespace
}  // namespace view_test

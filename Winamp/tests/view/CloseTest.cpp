// Closing a view while its browser thread is not in its own message loop:
// inside a page's modal message box, or with requests still queued for it.
#include <windows.h>

#include <algorithm>

#include "FakeBrowserApi.h"
#include "ViewFixture.h"

namespace view_test {
namespace {

// Each expected text begins some line of log, in this order.
testing::AssertionResult InOrder(const std::vector<std::string> &log, const std::vector<std::string> &expected) {
  auto at = log.begin();
  for (const std::string &prefix : expected) {
    at = std::find_if(at, log.end(), [&](const std::string &line) { return line.rfind(prefix, 0) == 0; });
    if (at == log.end()) return testing::AssertionFailure() << "missing, or out of order: \"" << prefix << "\"";
    ++at;
  }
  return testing::AssertionSuccess();
}

// The box runs its own message loop on the browser thread; the close request
// must still reach the thread, end the box and then close the browser.
TEST_F(ViewTest, ClosingDuringAPagesMessageBoxEndsTheBoxThenTheThread) {
  OpenViewAndWaitForFirstPage();
  ASSERT_EQ(fake_browser::ShowAlert(L"Still there?"), S_OK);
  ASSERT_TRUE(host.PumpUntil([] { return FindWindowW(L"#32770", L"Fake browser alert") != nullptr; }, 10000))
      << "the page's message box did not come up";

  CloseViewAndWait();
  EXPECT_TRUE(InOrder(fake_browser::Log(), {"page alert shown", "page alert closed 2", "IWebBrowser2::Stop",
                                            "IOleObject::Close", "IWebBrowser2::Quit", "object destroyed"}));
  EXPECT_EQ(FindWindowW(L"#32770", L"Fake browser alert"), nullptr);
  EXPECT_EQ(fake_browser::LiveObjects(), 0);
  EXPECT_EQ(fake_browser::HeldSiteReferences(), 0);
}

// The first page's layout sends WM_SETREDRAW to the dialog from the browser
// thread. Held there, the thread cannot run requests: resizes queued to it
// now, and the view closed, put the close request ahead of all of them. Each
// still gives back its reference on the control when it runs; the control
// (and with it the player's object) goes with the last, and the thread ends.
TEST_F(ViewTest, ClosingWithRequestsStillQueuedEndsTheThreadAfterTheLast) {
  const LONG references = host.scripting.References();
  bool closed = false;
  host.preHandler = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message != WM_SETREDRAW || wParam != FALSE || closed) return INT_PTR(0);
    closed = true;
    for (int i = 0; i < 30; ++i) SendMessageW(dialog, WM_SIZE, SIZE_RESTORED, MAKELPARAM(300 + i, 200));
    DestroyWindow(dialog);
    return INT_PTR(1);
  };
  ASSERT_NE(host.OpenView(), nullptr);
  ASSERT_TRUE(host.PumpUntil([&] { return closed; }, 10000)) << "the first page never came";
  ASSERT_TRUE(host.WaitForViewThreads(10000)) << "the browser thread did not end";
  EXPECT_TRUE(InOrder(fake_browser::Log(), {"IWebBrowser2::Stop", "IOleObject::Close", "IWebBrowser2::Quit"}));
  EXPECT_EQ(fake_browser::LiveObjects(), 0);
  EXPECT_EQ(fake_browser::HeldSiteReferences(), 0);
  EXPECT_EQ(host.scripting.References(), references) << "the control was never destroyed";
}

// The view's dialog is a child of a window on the player's thread, so the two
// threads share input state: the player's mouse capture is seen from the
// browser thread too, and closing the view must leave it alone.
TEST_F(ViewTest, ClosingLeavesThePlayersMouseCaptureAlone) {
  OpenViewAndWaitForFirstPage();
  HWND holder = host.ViewParent();
  SetCapture(holder);
  ASSERT_EQ(GetCapture(), holder);
  CloseViewAndWait();
  EXPECT_EQ(GetCapture(), holder) << "closing the view cancelled the player's capture";
  ReleaseCapture();
}

}  // namespace
}  // namespace view_test

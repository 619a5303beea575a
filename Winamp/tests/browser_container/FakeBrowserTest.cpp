// The container and the control against the fake browser control, which
// records every call it receives: the construction and teardown sequences,
// the verbs and rectangles, navigation with its address and flags, the busy
// rule, the first activation and the blank page after a failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FakeBrowser.h"
#include "OleScope.h"
#include "ProbeContainer.h"
#include "RecordingControl.h"
#include "SiteStub.h"

namespace {

// Each expected line must begin some log line, in this order (other lines
// may come between).
::testing::AssertionResult InOrder(const std::vector<std::string> &log, const std::vector<std::string> &expected) {
  // The search resumes just past each match, so every expected prefix must match a later line than
  // the one before; with log {a, b, a}, expected {a, a} passes, while {b, a, b} matches b and a
  // and then fails on the last b.
  auto at = log.begin();
  for (const auto &prefix : expected) {
    // rfind at position 0 only checks whether the line begins with prefix, so expected entries may
    // stop short of the logged text, such as an Advise line with its cookie left out.
    at = std::find_if(at, log.end(), [&](const std::string &line) { return line.rfind(prefix, 0) == 0; });
    if (at == log.end()) {
      // The failure message lists the whole log, one indented line per entry, so the real order
      // can be read from the test output.
      std::string all;
      for (const auto &line : log) all += "\n  " + line;
      return ::testing::AssertionFailure() << "missing, or out of order: \"" << prefix << "\"; log:" << all;
    }
    ++at;
  }
  return ::testing::AssertionSuccess();
}

bool Contains(const std::vector<std::string> &log, const std::string &prefix) {
  return !LinesStarting(log, prefix).empty();
}

// A frameless popup, so its client area is the full width by height; the 400 by 300 host made in
// SetUp is why the site reports position=0,0,400,300. WS_CLIPCHILDREN keeps the host from painting
// over the browser's child window.
HWND MakeHost(int width, int height) {
  return CreateWindowExW(0, L"STATIC", L"view", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, width, height,
                         nullptr, nullptr, nullptr, nullptr);
}

class FakeBrowserFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // ASSERT in SetUp ends the test before the host is made, so host stays null and TearDown skips
    // DestroyWindow.
    ASSERT_TRUE(fake.Ready()) << "fake_browser.dll could not be loaded and put in place";
    host = MakeHost(400, 300);
  }
  void TearDown() override {
    if (host) DestroyWindow(host);
  }

  // Members are built top down and destroyed bottom up, so OLE is initialised before the fake
  // loads its factory and stays initialised until the fake has released it.
  OleScope ole;
  FakeBrowser fake;
  HWND host = nullptr;
};

// --- the container ------------------------------------------------------------

using FakeContainer = FakeBrowserFixture;

TEST_F(FakeContainer, ConstructionCreatesSitesInitialisesAndConnects) {
  {
    ProbeContainer container;
    EXPECT_TRUE(container.HasControl());
    EXPECT_NE(nullptr, container.GetWebBrowser2());
    EXPECT_TRUE(InOrder(fake.Log(), {"object created", "IOleObject::SetClientSite site", "IPersistStreamInit::InitNew",
                                     "IConnectionPointContainer::FindConnectionPoint DWebBrowserEvents2",
                                     "IConnectionPoint::Advise cookie="}));
    // Both teardown steps run before the block ends so that, with the container's destructor also
    // done, LiveObjects can be checked for zero.
    container.DestroyControl();
    container.CloseBrowser();
  }
  EXPECT_EQ(0, fake.LiveObjects());
}

TEST_F(FakeContainer, WhatTheControlLacksIsSkipped) {
  // Each row turns off part of the fake and says what must still happen: browser for HasBrowser,
  // browser2 for an IWebBrowser2 pointer and Quit, sited for SetClientSite, InitNew and the verbs,
  // advised for Advise and Unadvise.
  const struct {
    const char *name;
    unsigned options;
    bool browser, browser2, sited, advised;
  } rows[] = {
      {"only the older IWebBrowser", FB_ONLY_WEBBROWSER, true, false, true, true},
      {"no automation interface", FB_NO_WEBBROWSER, false, false, true, false},
      {"no connection point", FB_NO_CONNECTION_POINT, true, true, true, false},
      {"no IOleObject", FB_NO_OLEOBJECT, true, true, false, true},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    fake.SetOptions(row.options);
    // Clearing per row keeps lines logged by the previous row's container out of this row's
    // checks.
    fake.ClearLog();
    {
      ProbeContainer container;
      container.SetHostWindow(host);
      EXPECT_TRUE(container.HasControl());
      EXPECT_EQ(row.browser, container.HasBrowser());
      EXPECT_EQ(row.browser2, container.GetWebBrowser2() != nullptr);
      const auto built = fake.Log();
      EXPECT_EQ(row.sited, Contains(built, "IOleObject::SetClientSite site"));
      EXPECT_EQ(row.sited, Contains(built, "IPersistStreamInit::InitNew"));
      EXPECT_EQ(row.advised, Contains(built, "IConnectionPoint::Advise cookie="));

      container.SetVisible(true);
      container.SetFocus(true);
      EXPECT_EQ(row.sited, Contains(fake.Log(), "IOleObject::DoVerb")) << "verbs need IOleObject";

      container.DestroyControl();
      container.CloseBrowser();
      const auto closed = fake.Log();
      EXPECT_EQ(row.browser2, Contains(closed, "IWebBrowser2::Quit")) << "Quit only on IWebBrowser2";
      EXPECT_EQ(row.advised, Contains(closed, "IConnectionPoint::Unadvise"));
    }
    EXPECT_EQ(0, fake.LiveObjects());
    EXPECT_EQ(0, fake.HeldSiteReferences());
  }
}

TEST_F(FakeContainer, VerbsRectanglesAndKeys) {
  ProbeContainer container;
  container.SetHostWindow(host);
  // Rectangles are logged as left,top,right,bottom: x 10 plus width 300 gives 310, y 20 plus
  // height 200 gives 220, and the same rectangle goes as both position and clip.
  container.SetLocation(10, 20, 300, 200);
  container.SetVisible(true);
  container.SetFocus(false);
  container.SetFocus(true);
  container.SetVisible(false);
  // The verbs are the standard OLE ones: SetVisible(true) sends in-place activate (-5) then show
  // (-1), SetFocus(true) sends UI activate (-4), and SetVisible(false) sends hide (-3) with no
  // rectangle.
  EXPECT_TRUE(InOrder(fake.Log(), {"IOleInPlaceObject::SetObjectRects 10,20,310,220 10,20,310,220",
                                   "IOleObject::DoVerb -5 rect=10,20,310,220", "site CanInPlaceActivate 0x00000000",
                                   "site OnInPlaceActivate 0x00000000",
                                   "site GetWindowContext 0x00000000 position=0,0,400,300 clip=0,0,400,300",
                                   "site GetHostInfo flags=0x210004", "IOleObject::DoVerb -1 rect=10,20,310,220",
                                   "IOleObject::DoVerb -4 rect=10,20,310,220", "site OnUIActivate",
                                   "IOleObject::DoVerb -3 rect=null"}));
  EXPECT_EQ(4u, LinesStarting(fake.Log(), "IOleObject::DoVerb").size()) << "SetFocus(false) asks nothing";

  HWND window = container.GetBrowserWindow();
  ASSERT_NE(nullptr, window);
  EXPECT_EQ(host, GetParent(window));

  // A negative width is passed on as is: right becomes 0 + -5 = -5 and bottom 0 + 7 = 7.
  container.SetLocation(0, 0, -5, 7);
  EXPECT_TRUE(Contains(fake.Log(), "IOleInPlaceObject::SetObjectRects 0,0,-5,7 0,0,-5,7")) << "nothing clamped";

  MSG key{};
  key.hwnd = window;
  key.message = WM_KEYDOWN;
  key.wParam = VK_TAB;
  // The logged numbers are the message and key from the MSG: WM_KEYDOWN is 0x100 and VK_TAB is
  // 0x9.
  EXPECT_FALSE(container.TranslateKey(&key)) << "the control answered S_FALSE";
  EXPECT_TRUE(Contains(fake.Log(), "IOleInPlaceActiveObject::TranslateAccelerator 0x100 0x9"));
  container.DestroyControl();
  container.CloseBrowser();

  // With FB_ACCEPT_KEYS the fake accepts the same key, now sent to a container that was never
  // given a host window, and TranslateKey reports true.
  fake.SetOptions(FB_ACCEPT_KEYS);
  ProbeContainer accepting;
  EXPECT_TRUE(accepting.TranslateKey(&key));
  accepting.DestroyControl();
  accepting.CloseBrowser();
}

TEST_F(FakeContainer, DownloadFlagsAreAnsweredToTheControl) {
  ProbeContainer container;
  container.SetHostWindow(host);
  container.SetVisible(true);
  const auto asked = LinesStarting(fake.Log(), "site DLControl");
  ASSERT_FALSE(asked.empty()) << "the fake never asked for the ambient download flags";
  // Only the first query is checked, made while the container still holds its initial download
  // flags.
  EXPECT_EQ("site DLControl 0x4030", asked.front());
  container.DestroyControl();
  container.CloseBrowser();
}

TEST_F(FakeContainer, DestroyThenCloseInOrderAndRepeatable) {
  {
    ProbeContainer container;
    container.SetHostWindow(host);
    container.SetVisible(true);
    container.SetFocus(true);
    fake.ClearLog();

    container.DestroyControl();
    // DestroyControl disconnects events first, then closes the object and clears its site before
    // deactivating it.
    EXPECT_TRUE(InOrder(fake.Log(), {"IConnectionPoint::Unadvise", "IOleObject::Close 1",
                                     "IOleObject::SetClientSite null", "IOleInPlaceObject::UIDeactivate",
                                     "IOleInPlaceObject::InPlaceDeactivate"}));
    EXPECT_FALSE(container.HasControl());
    const size_t afterDestroy = fake.Log().size();
    container.DestroyControl();
    EXPECT_EQ(afterDestroy, fake.Log().size()) << "a second DestroyControl does nothing";

    fake.ClearLog();
    container.CloseBrowser();
    EXPECT_EQ((std::vector<std::string>{"IWebBrowser2::Quit", "object destroyed"}), fake.Log())
        << "after DestroyControl only Quit and the last release remain";
    EXPECT_EQ(0, fake.HeldSiteReferences());
    EXPECT_EQ(1, container.Count()) << "the control gave back every reference it took";
    // A second CloseBrowser on an already closed browser; clearing the log after it lets the check
    // after the block see only what the destructor does.
    container.CloseBrowser();
    fake.ClearLog();
  }
  EXPECT_TRUE(fake.Log().empty()) << "the destructor finds nothing left to close";
  EXPECT_EQ(0, fake.LiveObjects());
}

TEST_F(FakeContainer, CloseBrowserAloneClosesAndLetsGo) {
  {
    ProbeContainer container;
    container.SetHostWindow(host);
    container.SetVisible(true);
    fake.ClearLog();
    container.CloseBrowser();
    // Without a prior DestroyControl, CloseBrowser does the disconnect and close itself before
    // Quit.
    EXPECT_TRUE(InOrder(fake.Log(), {"IConnectionPoint::Unadvise", "IOleObject::Close 1", "IWebBrowser2::Quit"}));
    EXPECT_FALSE(container.HasControl());
    EXPECT_FALSE(container.HasBrowser());
  }
  EXPECT_EQ(0, fake.LiveObjects());
  EXPECT_EQ(0, fake.HeldSiteReferences());
}

// --- the control ----------------------------------------------------------------

class FakeControl : public FakeBrowserFixture {
 protected:
  void SetUp() override {
    FakeBrowserFixture::SetUp();
    if (HasFatalFailure()) return;
  }
  void TearDown() override {
    if (control) Close();
    TakeQuitMessage();
    FakeBrowserFixture::TearDown();
  }
  void Make() {
    control = new RecordingControl;
    control->SetHostWindow(host);
  }
  // The browser thread's teardown; true when the last reference went.
  bool Close() {
    // control is cleared before closing, so TearDown never closes the same object again, even when
    // references remain.
    RecordingControl *closing = control;
    control = nullptr;
    return CloseControl(closing) == 0;
  }
  std::string SiteAddress(SiteStub &site, const std::string &path) {
    return "http://127.0.0.1:" + std::to_string(site.Port()) + path;
  }

  RecordingControl *control = nullptr;
};

TEST_F(FakeControl, NavigateConvertsThroughTheCodePageWithoutCache) {
  // The two non-ASCII bytes in the address are read in this code page and each comes out as two
  // UTF-8 bytes in the log; the percent escapes pass through unchanged.
  ASSERT_EQ(1252u, GetACP()) << "the expected texts below assume the Western code page";
  fake.SetOptions(FB_NO_FETCH);
  Make();
  control->Navigate("http://127.0.0.1:9/winamp.php?musica=a%20b%2D%2E%7E&artista=\xE7\xE9&t=1");
  // An empty address is still navigated, logged with nothing between the two spaces, and with the
  // same flags=12.
  control->Navigate("");
  // The fake writes the address it received as UTF-8.
  EXPECT_EQ((std::vector<std::string>{
                "IWebBrowser2::Navigate http://127.0.0.1:9/winamp.php?musica=a%20b%2D%2E%7E&artista=\xC3\xA7\xC3\xA9&t=1 flags=12",
                "IWebBrowser2::Navigate  flags=12"}),
            LinesStarting(fake.Log(), "IWebBrowser2::Navigate"));
}

TEST_F(FakeControl, BusyFollowsTheReadyStateOnceNavigated) {
  fake.SetOptions(FB_NO_FETCH);
  Make();
  fake.ForceReadyState(0);
  EXPECT_FALSE(control->IsBusy()) << "never asked to navigate: free";
  control->Navigate("http://127.0.0.1:9/");
  // After a navigation only ready states 2, 3 and 4 count as free; 0 and 1 count as busy, and so
  // do values past 4 such as 5 and 100.
  const struct {
    int state;
    bool busy;
  } rows[] = {{0, true}, {1, true}, {2, false}, {3, false}, {4, false}, {5, true}, {100, true}};
  for (const auto &row : rows) {
    fake.ForceReadyState(row.state);
    // GetReadyState hands back the forced value unchanged, even one out of range like 100.
    EXPECT_EQ(row.state, control->GetReadyState());
    EXPECT_EQ(row.busy, control->IsBusy()) << "ready state " << row.state;
  }
}

TEST_F(FakeControl, OlderInterfaceNavigatesButHasNoReadyState) {
  fake.SetOptions(FB_ONLY_WEBBROWSER | FB_NO_FETCH);
  Make();
  EXPECT_EQ(nullptr, control->GetWebBrowser2());
  EXPECT_FALSE(control->IsBusy());
  control->Navigate("http://127.0.0.1:9/p");
  // Without IWebBrowser2 the ready state is reported as 0 without asking the control, and 0 after
  // a navigation means busy, as in BusyFollowsTheReadyStateOnceNavigated.
  EXPECT_EQ(0, control->GetReadyState());
  EXPECT_TRUE(control->IsBusy());
  const auto log = fake.Log();
  EXPECT_TRUE(Contains(log, "IWebBrowser::Navigate http://127.0.0.1:9/p flags=12"));
  EXPECT_FALSE(Contains(log, "IWebBrowser2::get_ReadyState")) << "the older interface has no ready state";
  EXPECT_TRUE(Close());
  // No Quit is logged because the control was only reachable through the older interface.
  EXPECT_FALSE(Contains(fake.Log(), "IWebBrowser2::Quit"));
  EXPECT_EQ(0, fake.LiveObjects());
}

TEST_F(FakeControl, FirstCompletedNavigationActivatesAndLaysOutOnce) {
  SiteStub site;
  ASSERT_TRUE(site.Start());
  Make();
  const std::string first = SiteAddress(site, "/winamp_home.php");
  control->Navigate(first.c_str());
  ASSERT_TRUE(fake.WaitForLog("event DocumentComplete", 15000));
  // Activation and the layout rectangle come after the first NavigateComplete2 and before
  // DocumentComplete, not when the control is made.
  EXPECT_TRUE(InOrder(fake.Log(), {"event BeforeNavigate2 " + first, "event NavigateComplete2 " + first,
                                   "IOleObject::DoVerb -5", "IOleObject::DoVerb -1",
                                   "IOleInPlaceObject::SetObjectRects 0,2,397,299 0,2,397,299",
                                   "event DocumentComplete " + first}));
  HWND window = control->GetBrowserWindow();
  ASSERT_NE(nullptr, window);
  EXPECT_EQ(0x1000, GetDlgCtrlID(window));

  fake.ClearLog();
  control->Navigate(SiteAddress(site, "/winamp.php?t=2").c_str());
  ASSERT_TRUE(fake.WaitForLog("event DocumentComplete", 15000));
  EXPECT_FALSE(Contains(fake.Log(), "IOleObject::DoVerb")) << "activated once per browser thread";
  EXPECT_EQ(2, control->completions);

  // Through the fake every navigation arrives exactly as handed over.
  EXPECT_EQ((std::vector<std::string>{"GET /winamp_home.php HTTP/1.1", "GET /winamp.php?t=2 HTTP/1.1"}),
            site.Requests());
}

TEST_F(FakeControl, FailedNavigationTurnsToTheBlankPage) {
  SiteStub site;
  ASSERT_TRUE(site.Start());
  site.SetStatus(404);
  Make();
  const std::string address = SiteAddress(site, "/winamp.php?t=%2D");
  control->Navigate(address.c_str());
  ASSERT_TRUE(fake.WaitForLog("event NavigateComplete2 about:blank", 15000));
  // The 404 is reported as a NavigateError, after which the control navigates to about:blank with
  // the usual flags.
  EXPECT_TRUE(InOrder(fake.Log(), {"event NavigateError " + address + " status=404",
                                   "IWebBrowser2::Navigate about:blank flags=12",
                                   "event NavigateComplete2 about:blank"}));
  EXPECT_EQ((std::vector<std::string>{"GET /winamp.php?t=%2D HTTP/1.1"}), site.Requests());
  EXPECT_EQ(1, control->completions);

  // A status of 200 reported as an error is cancelled; nothing is navigated.
  fake.ClearLog();
  // 0x80020003 is DISP_E_MEMBERNOTFOUND, the value the container's Invoke returns for every event
  // in InvokeTest.
  EXPECT_EQ(static_cast<HRESULT>(0x80020003), fake.FireNavigateError(L"http://127.0.0.1:9/x", 200));
  EXPECT_TRUE(Contains(fake.Log(), "event NavigateError cancelled by the sink"));
  EXPECT_FALSE(Contains(fake.Log(), "IWebBrowser2::Navigate"));
}

// The error page is written into the browser's current document; without
// one the browser is asked for it and nothing else happens.
TEST_F(FakeControl, ErrorPageNeedsADocument) {
  fake.SetOptions(FB_NO_FETCH);
  Make();
  fake.ClearLog();
  control->ShowErrorPage(L"The site did not answer.");
  control->ShowErrorPage(nullptr);
  EXPECT_EQ((std::vector<std::string>{"IWebBrowser2::get_Document", "IWebBrowser2::get_Document"}), fake.Log());
}

TEST_F(FakeControl, LastReleaseAfterTeardownLeavesNothingBehind) {
  SiteStub site;
  ASSERT_TRUE(site.Start());
  Make();
  control->Navigate(SiteAddress(site, "/").c_str());
  ASSERT_TRUE(fake.WaitForLog("event DocumentComplete", 15000));
  RecordingControl *queued = control;
  // The extra reference makes Close return false while the browser side is still torn down in
  // full.
  queued->AddRef();  // a request queued from the host's thread
  fake.ClearLog();
  EXPECT_FALSE(Close()) << "the queued request still holds the object";
  EXPECT_TRUE(InOrder(fake.Log(), {"IWebBrowser2::Stop", "IConnectionPoint::Unadvise", "IOleObject::Close 1",
                                   "IOleObject::SetClientSite null", "IOleInPlaceObject::InPlaceDeactivate",
                                   "IWebBrowser2::Quit", "object destroyed"}));
  EXPECT_EQ(0, fake.LiveObjects());
  EXPECT_EQ(0, fake.HeldSiteReferences());
  // The quit value changes only with the last Release: -1 while the queued reference lives, 0
  // after it goes.
  EXPECT_EQ(-1, TakeQuitMessage());
  EXPECT_EQ(0u, queued->Release()) << "the request's reference is the last one";
  EXPECT_EQ(0, TakeQuitMessage());
}

}  // namespace

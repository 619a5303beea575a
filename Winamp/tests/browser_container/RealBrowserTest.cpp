// HTMLControl with Wine's own browser control: creation and in-place
// activation, the address that reaches the site, the blank page after a
// failure, layout, and a teardown that leaves no reference behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "OleScope.h"
#include "RecordingControl.h"
#include "SiteStub.h"

namespace {

// A borderless window: its client area is exactly the size asked for.
HWND MakeHost(int width, int height) {
  return CreateWindowExW(0, L"STATIC", L"view", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, width, height,
                         nullptr, nullptr, nullptr, nullptr);
}

// The browser window's rectangle in its host's client coordinates.
RECT PlacementIn(HWND host, HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  MapWindowPoints(nullptr, host, reinterpret_cast<POINT *>(&r), 2);
  return r;
}

std::string Show(const RECT &r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

// Request lines once at least n arrived, running this thread's messages
// meanwhile (the browser needs them to make progress), or after timeoutMs.
std::vector<std::string> WaitForRequests(const SiteStub &site, size_t n, int timeoutMs) {
  PumpUntil([&] { return site.Requests().size() >= n; }, timeoutMs);
  return site.Requests();
}

size_t CountOf(const std::vector<std::string> &lines, const std::string &line) {
  return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
}

class RealBrowser : public ::testing::Test {
 protected:
  void SetUp() override {
    host = MakeHost(400, 300);
    ASSERT_NE(nullptr, host);
    control = new RecordingControl;
    ASSERT_TRUE(control->HasControl()) << "Wine's browser control was not created";
    control->SetHostWindow(host);
  }

  // The browser thread's teardown; true when the last reference went with it.
  bool Close() {
    RecordingControl *closing = control;
    control = nullptr;
    return CloseControl(closing) == 0;
  }

  void TearDown() override {
    if (control) Close();
    TakeQuitMessage();
    if (host) DestroyWindow(host);
  }

  OleScope ole;
  HWND host = nullptr;
  RecordingControl *control = nullptr;
};

TEST_F(RealBrowser, IsCreatedSitedAndActivatedInPlace) {
  EXPECT_NE(nullptr, control->GetWebBrowser2());
  EXPECT_GT(control->Count(), 1) << "the control holds references on its site and sink";

  control->SetVisible(true);
  HWND window = control->GetBrowserWindow();
  ASSERT_NE(nullptr, window);
  EXPECT_EQ(host, GetParent(window));
  EXPECT_TRUE(IsWindowVisible(window));

  // The in-place handshake as Wine's control runs it against our site.
  const auto &calls = control->siteCalls;
  auto at = [&](const char *name) { return std::find(calls.begin(), calls.end(), name) - calls.begin(); };
  ASSERT_LT(at("CanInPlaceActivate"), static_cast<long>(calls.size()));
  ASSERT_LT(at("GetWindowContext"), static_cast<long>(calls.size()));
  ASSERT_LT(at("OnInPlaceActivate"), static_cast<long>(calls.size()));
  EXPECT_LT(at("CanInPlaceActivate"), at("OnInPlaceActivate"));
  EXPECT_LT(at("OnInPlaceActivate"), at("GetWindowContext"));
}

TEST_F(RealBrowser, NavigateSendsTheAnsiAddressAsConverted) {
  ASSERT_EQ(1252u, GetACP()) << "the expected texts below assume the Western code page";
  SiteStub site;
  ASSERT_TRUE(site.Start());
  const std::string query =
      "/winamp.php?player=winamp&plugin_version=1.3&musica=a%20b%26c%2D%2E%7E&artista=\xE7\xE9&segundos=200";
  const std::string address = "http://127.0.0.1:" + std::to_string(site.Port()) + query;
  control->SetVisible(true);
  control->Navigate(address.c_str());

  const auto requests = WaitForRequests(site, 1, 10000);
  ASSERT_EQ(1u, requests.size());
  // Wine writes %2D %2E %7E back as - . ~ and sends the code page's bytes raw.
  EXPECT_EQ("GET /winamp.php?player=winamp&plugin_version=1.3&musica=a%20b%26c-.~&artista=\xE7\xE9&segundos=200 HTTP/1.1",
            requests[0]);

  // The browser itself saw every escape, and the two bytes as the code
  // page's letters, not as UTF-8.
  ASSERT_FALSE(control->addresses.empty());
  std::wstring expected(address.begin(), address.begin() + address.find('\xE7'));
  expected += L"\u00E7\u00E9&segundos=200";
  EXPECT_EQ(expected, control->addresses[0]);
}

TEST_F(RealBrowser, FailedNavigationShowsTheBlankPageOnce) {
  SiteStub site;
  ASSERT_TRUE(site.Start());
  site.SetStatus(404);
  const std::string address = "http://127.0.0.1:" + std::to_string(site.Port()) + "/winamp.php?t=1";
  control->SetVisible(true);
  control->Navigate(address.c_str());

  ASSERT_TRUE(PumpUntil([&] { return CountOf(control->events, "BeforeNavigate2 'about:blank'") > 0; }, 10000));
  // Under Wine the blank page fails as well; that must not start it again.
  ASSERT_TRUE(PumpUntil(
      [&] {
        return std::any_of(control->events.begin(), control->events.end(),
                           [](const std::string &e) { return e.rfind("NavigateError 'about:blank'", 0) == 0; });
      },
      10000));
  EXPECT_EQ(1u, WaitForRequests(site, 2, 1500).size()) << "the failed page is not asked for again";
  EXPECT_EQ(1u, CountOf(control->events, "BeforeNavigate2 'about:blank'"));
  EXPECT_EQ(1u, CountOf(control->events, "NavigateError '" + address + "' 404"));
}

TEST_F(RealBrowser, BusyOnlyOnceANavigationIsUnderway) {
  EXPECT_EQ(0, control->GetReadyState());
  EXPECT_FALSE(control->IsBusy()) << "a browser that was never asked to navigate is free";
  SiteStub site;
  ASSERT_TRUE(site.Start());
  control->Navigate(("http://127.0.0.1:" + std::to_string(site.Port()) + "/").c_str());
  WaitForRequests(site, 1, 10000);
  EXPECT_EQ(1, control->GetReadyState());
  EXPECT_TRUE(control->IsBusy());
}

TEST_F(RealBrowser, FirstCompletedNavigationActivatesAndLaysOutOnce) {
  // Wine's control fires no NavigateComplete2 without a document: hand the
  // event to the sink as the control would.
  auto fireComplete = [&] {
    VARIANT url;
    VariantInit(&url);
    VARIANTARG args[2];
    VariantInit(&args[0]);
    VariantInit(&args[1]);
    V_VT(&args[1]) = VT_DISPATCH;
    V_DISPATCH(&args[1]) = nullptr;
    V_VT(&args[0]) = VT_VARIANT | VT_BYREF;
    V_VARIANTREF(&args[0]) = &url;
    DISPPARAMS params{args, nullptr, 2, 0};
    static_cast<IDispatch *>(control)->Invoke(252, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr,
                                              nullptr);
  };

  fireComplete();
  HWND window = control->GetBrowserWindow();
  ASSERT_NE(nullptr, window);
  EXPECT_EQ(0x1000, GetDlgCtrlID(window));
  EXPECT_EQ("0,2,397,299", Show(PlacementIn(host, window)));

  // A later completion leaves the layout to the view's own resizing.
  SetWindowPos(host, nullptr, 0, 0, 200, 100, SWP_NOZORDER | SWP_NOMOVE);
  fireComplete();
  EXPECT_EQ("0,2,397,299", Show(PlacementIn(host, window)));
  EXPECT_EQ(2, control->completions);
}

TEST_F(RealBrowser, FitToParentFollowsTheHost) {
  control->SetVisible(true);
  HWND window = control->GetBrowserWindow();
  ASSERT_NE(nullptr, window);
  FitToParent(control);
  EXPECT_EQ("0,2,397,299", Show(PlacementIn(host, window)));

  SetWindowPos(host, nullptr, 0, 0, 250, 120, SWP_NOZORDER | SWP_NOMOVE);
  FitToParent(control);
  EXPECT_EQ("0,2,247,119", Show(PlacementIn(host, window)));
}

TEST_F(RealBrowser, TeardownLeavesNoReferenceAndEndsTheThreadLoop) {
  SiteStub site;
  ASSERT_TRUE(site.Start());
  control->SetVisible(true);
  HWND window = control->GetBrowserWindow();
  control->Navigate(("http://127.0.0.1:" + std::to_string(site.Port()) + "/").c_str());
  WaitForRequests(site, 1, 10000);
  PumpFor(300);

  EXPECT_TRUE(Close()) << "a reference stayed behind";
  EXPECT_EQ(0, TakeQuitMessage()) << "WM_QUIT with exit code 0 on this thread";
  EXPECT_FALSE(IsWindow(window));
}

}  // namespace


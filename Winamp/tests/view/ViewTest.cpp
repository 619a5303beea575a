// The view end to end: the real plugin in the stand-in host, its browser
// thread creating the fake browser control, which fetches every address from
// the site stub.
#include <windows.h>

#include "FakeBrowserApi.h"
#include "ViewFixture.h"

using winamp_host::HostCall;

namespace view_test {
namespace {

TEST_F(ViewTest, OpenedWhileStoppedShowsTheHomePageOnce) {
  host.player.playState = 0;
  ASSERT_NE(host.OpenView(), nullptr);

  ASSERT_TRUE(WaitForSiteRequests(1));
  host.PumpFor(300);  // room for a second start page, which must not come
  EXPECT_EQ(site.Addresses(), std::vector<std::string>{HomeAddress()});
  std::vector<std::string> navigations = fake_browser::LinesWith("IWebBrowser2::Navigate ");
  ASSERT_EQ(navigations.size(), 1u);
  EXPECT_EQ(navigations[0], "IWebBrowser2::Navigate " + HomeAddress() + " flags=12");
  // The play state is all the player is asked, and never on its own thread.
  EXPECT_EQ(PlayerQueryIds(), std::vector<LPARAM>{kQueryPlayState});
  for (const HostCall &call : host.Calls(HostCall::Player)) EXPECT_TRUE(call.fromOtherThread);
}

TEST_F(ViewTest, InitialisingTheViewSendsItsSkinRecordFirst) {
  HWND view = host.OpenView();
  ASSERT_NE(view, nullptr);
  std::vector<HostCall> library = host.Calls(HostCall::Library);
  ASSERT_FALSE(library.empty());
  EXPECT_EQ(library[0].message, 0x1400u);
  EXPECT_EQ(library[0].lParam, 0x1400);
  ASSERT_EQ(library[0].record.size(), 12u);
  EXPECT_EQ(library[0].Field(0), static_cast<int32_t>(reinterpret_cast<INT_PTR>(view)));
  EXPECT_EQ(library[0].Field(1), 3);
  EXPECT_EQ(library[0].Field(2), 7);
  // The dialog stays a hidden child of the parent the host named until shown.
  EXPECT_EQ(GetParent(view), host.ViewParent());
}

TEST_F(ViewTest, OpenedWhilePlayingShowsTheTrackPage) {
  host.player.version = "5.6";
  host.player.SetTrack("C:\\Music\\one.mp3", "A\xE7\xE3o", "Rock & Roll", 215);
  ASSERT_NE(host.OpenView(), nullptr);

  ASSERT_TRUE(WaitForSiteRequests(1));
  EXPECT_EQ(site.Addresses()[0], LyricsAddress("&player_version=5.6&t=A%C3%A7%C3%A3o"
                                               "&musica=A%C3%A7%C3%A3o&artista=Rock%20%26%20Roll&segundos=215"));

  std::vector<LPARAM> expected = {kQueryPlayState};
  expected.insert(expected.end(), kTrackPageQueries.begin(), kTrackPageQueries.end());
  EXPECT_EQ(PlayerQueryIds(), expected);
  for (const HostCall &call : host.Calls(HostCall::Player)) EXPECT_TRUE(call.fromOtherThread);
  // Each metadata question names the playing file and its item.
  std::vector<HostCall> metadata = host.PlayerQueries(290);
  ASSERT_EQ(metadata.size(), 3u);
  const char *items[] = {"Title", "Title", "Artist"};
  for (size_t i = 0; i < 3; ++i) {
    ASSERT_EQ(metadata[i].texts.size(), 2u);
    EXPECT_EQ(metadata[i].texts[0], "C:\\Music\\one.mp3");
    EXPECT_EQ(metadata[i].texts[1], items[i]);
  }
}

// The busy test steers the browser's ready state itself, so there the fake
// records each Navigate without fetching and reports every page complete.
void RecordNavigationsOnly() {
  fake_browser::SetOptions(FB_NO_FETCH);
  fake_browser::ForceReadyState(4);
}

struct Track {
  const char *name;
  std::string version;
  std::string title;
  std::string artist;
  int seconds;
  bool metadataMissing;
  std::string query;  // everything after plugin_version=1.3
};

// One view follows every track start: each track's page is fetched once,
// from the browser thread, at the address built from the player's answers.
TEST_F(ViewTest, EveryTrackStartFetchesItsOwnAddress) {
  const Track tracks[] = {
      {"example", "5.6", "A\xE7\xE3o", "Rock & Roll", 215, false,
       "&player_version=5.6&t=A%C3%A7%C3%A3o&musica=A%C3%A7%C3%A3o&artista=Rock%20%26%20Roll&segundos=215"},
      {"no metadata", "5.6", "", "", 0, true, "&player_version=5.6&t=&musica=&artista=&segundos=0"},
      {"unknown length", "5.6", "x", "y", -1, false, "&player_version=5.6&t=x&musica=x&artista=y&segundos=-1"},
      {"reserved", "5.6", "AC/DC: \"Hi\" #1?a=b+c;d,e@f$g!h'i(j)k*l", "<[\\]^`{|}~>", 7, false,
       "&player_version=5.6&t=AC%2FDC%3A%20%22Hi%22%20%231%3Fa%3Db%2Bc%3Bd%2Ce%40f%24g%21h%27i%28j%29k%2Al"
       "&musica=AC%2FDC%3A%20%22Hi%22%20%231%3Fa%3Db%2Bc%3Bd%2Ce%40f%24g%21h%27i%28j%29k%2Al"
       "&artista=%3C%5B%5C%5D%5E%60%7B%7C%7D%7E%3E&segundos=7"},
      {"percent and underscore", "5.6", "50%_off", "a-b.c", 3600, false,
       "&player_version=5.6&t=50%25_off&musica=50%25_off&artista=a%2Db%2Ec&segundos=3600"},
      {"latin-1 letters", "5.6", "S\xE3o Jo\xE3o", "\xC0\xC9\xCD\xD3\xDA\xDC\xE0\xE9", 1, false,
       "&player_version=5.6&t=S%C3%A3o%20Jo%C3%A3o&musica=S%C3%A3o%20Jo%C3%A3o"
       "&artista=%C3%80%C3%89%C3%8D%C3%93%C3%9A%C3%9C%C3%A0%C3%A9&segundos=1"},
      {"version unencoded", "5.66beta&x", "t", "a", 42, false,
       "&player_version=5.66beta&x&t=t&musica=t&artista=a&segundos=42"},
  };

  host.player.playState = 0;
  OpenViewAndWaitForFirstPage();
  for (const Track &track : tracks) {
    SCOPED_TRACE(track.name);
    host.player.version = track.version;
    host.player.SetTrack("C:\\Music\\track.mp3", track.title, track.artist, track.seconds);
    host.player.metadataAnswerOverride = track.metadataMissing ? 0 : -1;
    host.ClearCalls();
    fake_browser::ClearLog();
    site.ClearRequests();

    host.SendToPlayer(WM_USER, 0, kNewTrack);
    ASSERT_TRUE(WaitForSiteRequests(1));
    ASSERT_TRUE(WaitForFakeLog(1, "event DocumentComplete")) << "the page never completed";
    EXPECT_EQ(site.Addresses(), std::vector<std::string>{LyricsAddress(track.query)});
    EXPECT_EQ(fake_browser::NavigatedAddresses(), std::vector<std::string>{LyricsAddress(track.query)});
    EXPECT_EQ(PlayerQueryIds(), kTrackPageQueries);
    for (const HostCall &call : host.Calls(HostCall::Player)) {
      if (call.lParam != kNewTrack) {
        EXPECT_TRUE(call.fromOtherThread);
      }
    }
  }
}

// A track start while the previous page still loads is kept pending and
// retried by the next call of the message procedure, once.
TEST_F(ViewTest, BusyBrowserKeepsTheTrackPagePendingUntilTheNextHostCall) {
  RecordNavigationsOnly();
  ASSERT_NE(host.OpenView(), nullptr);
  ASSERT_TRUE(WaitForFakeLog(1, "IWebBrowser2::Navigate "));
  host.player.version = "5.6";
  host.player.SetTrack("C:\\Music\\busy.mp3", "Busy", "Band", 60);
  host.ClearCalls();
  fake_browser::ClearLog();

  fake_browser::ForceReadyState(1);  // still loading
  host.SendToPlayer(WM_USER, 0, kNewTrack);
  ASSERT_TRUE(WaitForFakeLog(1, "get_ReadyState"));
  for (int i = 0; i < 50; ++i) host.SendPluginMessage(0x200 + i);  // retries that find it busy again
  host.PumpFor(300);
  EXPECT_TRUE(fake_browser::NavigatedAddresses().empty());
  EXPECT_TRUE(PlayerQueryIds().empty()) << "a busy browser must not cost the player a question";

  fake_browser::ForceReadyState(4);
  host.PumpFor(100);
  // Drain a retry that was queued before the browser was free again.
  host.SendPluginMessage(0x300);
  ASSERT_TRUE(WaitForFakeLog(1, "IWebBrowser2::Navigate "));
  host.PumpFor(300);
  for (int i = 0; i < 5; ++i) host.SendPluginMessage(0x300);
  host.PumpFor(300);
  std::vector<std::string> addresses = fake_browser::NavigatedAddresses();
  ASSERT_EQ(addresses.size(), 1u) << "the pending page was shown more than once";
  EXPECT_EQ(addresses[0],
            LyricsAddress("&player_version=5.6&t=Busy&musica=Busy&artista=Band&segundos=60"));
}

TEST_F(ViewTest, ResizeFitsTheBrowserUnlessMinimised) {
  OpenViewAndWaitForFirstPage();
  fake_browser::ClearLog();
  HWND view = host.View();

  SetWindowPos(view, nullptr, 0, 0, 400, 300, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
  ASSERT_TRUE(WaitForFakeLog(1, "IOleInPlaceObject::SetObjectRects"));
  RECT client;
  GetClientRect(view, &client);
  ASSERT_EQ(client.right, 400);
  EXPECT_EQ(fake_browser::LinesWith("IOleInPlaceObject::SetObjectRects")[0],
            "IOleInPlaceObject::SetObjectRects 0,2,397,299 0,2,397,299");

  fake_browser::ClearLog();
  SendMessageW(view, WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(0, 0));
  SendMessageW(view, WM_DISPLAYCHANGE, 24, MAKELPARAM(1280, 1024));
  host.PumpFor(300);
  EXPECT_TRUE(fake_browser::LinesWith("SetObjectRects").empty());

  SendMessageW(view, WM_SIZE, SIZE_RESTORED, MAKELPARAM(200, 100));
  ASSERT_TRUE(WaitForFakeLog(1, "IOleInPlaceObject::SetObjectRects"));
  host.PumpFor(200);
  EXPECT_EQ(fake_browser::LinesWith("SetObjectRects").size(), 1u);
}

TEST_F(ViewTest, ClosingStopsDeactivatesAndClosesTheBrowserThenEndsTheThread) {
  OpenViewAndWaitForFirstPage();
  fake_browser::ClearLog();
  CloseViewAndWait();

  std::vector<std::string> expected = {"IWebBrowser2::Stop", "IOleObject::Close", "IOleObject::SetClientSite",
                                       "IOleInPlaceObject::UIDeactivate", "IOleInPlaceObject::InPlaceDeactivate",
                                       "IWebBrowser2::Quit"};
  std::vector<std::string> log = fake_browser::Log();
  size_t at = 0;
  for (const std::string &step : expected) {
    while (at < log.size() && log[at].rfind(step, 0) != 0) ++at;
    EXPECT_LT(at, log.size()) << step << " missing or out of order";
  }
  EXPECT_EQ(fake_browser::LiveObjects(), 0);
  EXPECT_EQ(fake_browser::HeldSiteReferences(), 0);

  // A track start after the close reaches nobody.
  host.player.SetTrack("C:\\Music\\late.mp3", "Late", "Band", 1);
  host.ClearCalls();
  fake_browser::ClearLog();
  host.SendToPlayer(WM_USER, 0, kNewTrack);
  host.PumpFor(300);
  EXPECT_TRUE(PlayerQueryIds().empty());
  EXPECT_TRUE(fake_browser::NavigatedAddresses().empty());
}

TEST_F(ViewTest, PreHandlerTakingInitDialogStartsNoThread) {
  host.preHandler = [](HWND, UINT message, WPARAM, LPARAM) { return INT_PTR(message == WM_INITDIALOG); };
  int threads = winamp_host::Host::ThreadCount();
  ASSERT_NE(host.OpenView(), nullptr);
  host.PumpFor(300);
  EXPECT_EQ(winamp_host::Host::ThreadCount(), threads);
  EXPECT_TRUE(fake_browser::Log().empty());
  EXPECT_TRUE(site.Requests().empty());
}

// A failed page gives way to the blank page. While that is the last address
// asked for, another failure (a frame of the page, a link followed from it)
// still does; only the blank page's own failure is left alone.
TEST_F(ViewTest, OnlyTheBlankPagesOwnFailureIsLeftAlone) {
  OpenViewAndWaitForFirstPage();
  fake_browser::ClearLog();
  const std::vector<std::string> blank = {"about:blank"};
  const std::string home = HomeAddress();
  fake_browser::FireNavigateError(std::wstring(home.begin(), home.end()).c_str(), 404);
  EXPECT_EQ(fake_browser::NavigatedAddresses(), blank);

  fake_browser::FireNavigateError(L"http://127.0.0.1:1/frame.html", 404);
  EXPECT_EQ(fake_browser::NavigatedAddresses(), (std::vector<std::string>{"about:blank", "about:blank"}))
      << "a failure after the blank page was asked for went unanswered";

  fake_browser::FireNavigateError(L"about:blank", 404);
  host.PumpFor(300);
  EXPECT_EQ(fake_browser::NavigatedAddresses().size(), 2u) << "the blank page's own failure asked for it again";
}

TEST(ViewWithoutHostFunctions, StillShowsItsPages) {
  SiteStub site;
  ASSERT_TRUE(site.StartAsSiteProxy());
  ASSERT_TRUE(fake_browser::Load());
  winamp_host::Host host;
  host.answerFunctionRequests = false;
  ASSERT_TRUE(host.Load());
  ASSERT_EQ(host.Init(), 0);
  ASSERT_NE(host.OpenView(), nullptr);
  ASSERT_TRUE(host.PumpUntil([&] { return site.Requests().size() >= 1; }, 10000));
  EXPECT_EQ(site.Addresses()[0], HomeAddress());
  EXPECT_TRUE(host.Calls(HostCall::HostFunction).empty()) << "a withheld host function was called";
  host.CloseView();
  EXPECT_TRUE(host.WaitForViewThreads(10000));
}

}  // namespace
}  // namespace view_test

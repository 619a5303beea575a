// The fake browser control met the way a container meets the real one: a
// test site, the class object registered on the test's thread, and the
// loopback site stub as the web.
#include <winsock2.h>

#include <windows.h>

#include <exdisp.h>
#include <exdispid.h>
#include <gtest/gtest.h>
#include <olectl.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "FakeBrowserApi.h"
#include "Pump.h"
#include "SiteStub.h"
#include "TestSite.h"

namespace {

using testing_support::PumpUntil;

// Numbers as the platform documents them, not taken from the fake's sources.
const CLSID kBrowserClsid = {0x8856F961, 0x340A, 0x11D0, {0xA9, 0x6B, 0x00, 0xC0, 0x4F, 0xD7, 0x05, 0xA2}};
const IID kEventsIid = {0x34A715A0, 0x6587, 0x11D0, {0x92, 0x4A, 0x00, 0x20, 0xAF, 0xC7, 0xAC, 0x4D}};
constexpr DISPID kBeforeNavigate2 = 250, kNavigateComplete2 = 252, kDocumentComplete = 259, kNavigateError = 271;
constexpr LONG kInPlaceActivate = -5, kShow = -1, kUIActivate = -4, kHide = -3;

// The first call with a null buffer returns the length n. The second call fills n+1 bytes,
// including the terminator, which resize then drops. For example, a 30-byte log gives a 31-char
// buffer trimmed back to 30.
std::vector<std::string> LogLines() {
  int n = FakeBrowser_GetLog(nullptr, 0);
  std::string all(n + 1, '\0');
  FakeBrowser_GetLog(&all[0], n + 1);
  all.resize(n);
  std::vector<std::string> lines;
  std::istringstream in(all);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The lines that start with one of the prefixes, in log order.
std::vector<std::string> LogLinesStarting(std::initializer_list<const char *> prefixes) {
  std::vector<std::string> out;
  for (const auto &line : LogLines())
    for (const char *p : prefixes)
      if (line.rfind(p, 0) == 0) {
        out.push_back(line);
        break;
      }
  return out;
}

// Matches anywhere in a line, unlike LogLinesStarting.
bool LogHas(const std::string &text) {
  for (const auto &line : LogLines())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

// GetProcAddress's type says nothing of the export's real one.
template <typename F>
F Export(const char *name) {
  // The DLL must already be loaded, since GetModuleHandleA does not load it. A missing export
  // gives a null pointer, which callers check. Casting through a plain function-pointer type
  // avoids a direct FARPROC-to-F conversion.
  return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleA("fake_browser.dll"), name)));
}

// Returns nullptr instead of a failed HRESULT; on success the caller owns one reference.
template <typename T>
T *Query(IUnknown *from, REFIID iid) {
  T *out = nullptr;
  if (FAILED(from->QueryInterface(iid, reinterpret_cast<void **>(&out)))) return nullptr;
  return out;
}

// Frees the string when the scope ends, so Navigate's BSTR argument stays valid for the call.
class Bstr {
 public:
  explicit Bstr(const wchar_t *text) : value_(SysAllocString(text)) {}
  ~Bstr() { SysFreeString(value_); }
  operator BSTR() const { return value_; }

 private:
  BSTR value_;
};

// 12 is the flag value that the log expectations spell as "flags=12".
HRESULT NavigateWithFlags(IWebBrowser2 *browser, const std::wstring &url, LONG value = 12) {
  VARIANT flags;
  VariantInit(&flags);
  V_VT(&flags) = VT_I4;
  V_I4(&flags) = value;
  Bstr address(url.c_str());
  return browser->Navigate(address, &flags, nullptr, nullptr, nullptr);
}

// A plain top-level window whose client area is width x height.
HWND CreateHost(int width, int height) {
  // Registered once per process by the static initializer. If that fails, atom stays 0 and every
  // later call returns nullptr.
  static ATOM atom = [] {
    WNDCLASSW c = {};
    c.lpfnWndProc = DefWindowProcW;
    c.hInstance = GetModuleHandleW(nullptr);
    c.lpszClassName = L"FakeBrowserTestHost";
    return RegisterClassW(&c);
  }();
  if (!atom) return nullptr;
  // WS_POPUP has no frame or caption, so the client area is the full 400x300. The test expects
  // GetWindowContext to report 0,0,400,300. Without WS_VISIBLE the host stays hidden.
  return CreateWindowExW(0, L"FakeBrowserTestHost", L"host", WS_POPUP, 0, 0, width, height, nullptr, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

// Widens byte by byte, which is only right for ASCII text.
std::wstring Wide(const std::string &s) { return std::wstring(s.begin(), s.end()); }

class FakeBrowserTest : public testing::Test {
 protected:
  // One stub serves the whole suite. Start(0) lets it pick a free port, which StubUrl reads back.
  static void SetUpTestSuite() {
    stub_ = new SiteStub;
    ASSERT_TRUE(stub_->Start(0));
  }
  static void TearDownTestSuite() {
    delete stub_;
    stub_ = nullptr;
  }

  // The options, forced state, log and stub settings are process-wide, so each test resets them
  // before it starts.
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    FakeBrowser_SetOptions(0);
    // -1 removes any forced ready state left by an earlier test.
    FakeBrowser_ForceReadyState(-1);
    FakeBrowser_ClearLog();
    stub_->SetStatus(200);
    stub_->SetResponseDelay(0);
    stub_->ClearRequests();
    host_ = CreateHost(400, 300);
    ASSERT_NE(host_, nullptr);
    site_ = new TestSite(host_);

    using GetClassObject = HRESULT(WINAPI *)(REFCLSID, REFIID, void **);
    // The class object comes straight from the DLL's export, and registering it on this thread
    // makes CoCreateInstance use it without any registry entry.
    auto get = Export<GetClassObject>("DllGetClassObject");
    ASSERT_NE(get, nullptr);
    ASSERT_EQ(get(kBrowserClsid, IID_IClassFactory, reinterpret_cast<void **>(&factory_)), S_OK);
    ASSERT_EQ(CoRegisterClassObject(kBrowserClsid, factory_, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                                    &registration_),
              S_OK);
  }

  // Revoke before Release, because the registration holds its own reference. OleUninitialize comes
  // last, after every COM object has been released.
  void TearDown() override {
    if (registration_) CoRevokeClassObject(registration_);
    if (factory_) factory_->Release();
    delete site_;
    if (host_) DestroyWindow(host_);
    OleUninitialize();
  }

  // Uses EXPECT because ASSERT can only return from a void function; on failure it returns
  // nullptr.
  IWebBrowser2 *Create() {
    IWebBrowser2 *browser = nullptr;
    EXPECT_EQ(CoCreateInstance(kBrowserClsid, nullptr, CLSCTX_INPROC_SERVER, IID_IWebBrowser2,
                               reinterpret_cast<void **>(&browser)),
              S_OK);
    return browser;
  }

  // What a container does right after creating the control.
  void SiteAndConnect(IUnknown *browser) {
    IOleObject *ole = Query<IOleObject>(browser, IID_IOleObject);
    ASSERT_NE(ole, nullptr);
    EXPECT_EQ(ole->SetClientSite(site_), S_OK);
    ole->Release();
    IPersistStreamInit *persist = Query<IPersistStreamInit>(browser, IID_IPersistStreamInit);
    ASSERT_NE(persist, nullptr);
    EXPECT_EQ(persist->InitNew(), S_OK);
    persist->Release();
    IConnectionPointContainer *container =
        Query<IConnectionPointContainer>(browser, IID_IConnectionPointContainer);
    ASSERT_NE(container, nullptr);
    ASSERT_EQ(container->FindConnectionPoint(kEventsIid, &point_), S_OK);
    container->Release();
    // TestSite has several COM bases, so the sink pointer must name IDispatch.
    EXPECT_EQ(point_->Advise(static_cast<IDispatch *>(site_), &cookie_), S_OK);
  }

  // The site and host_ are passed as the active site and parent; rect may be null, which the log
  // shows as "rect=null".
  HRESULT Verb(IUnknown *browser, LONG verb, const RECT *rect) {
    IOleObject *ole = Query<IOleObject>(browser, IID_IOleObject);
    HRESULT hr = ole->DoVerb(verb, nullptr, site_, 0, host_, rect);
    ole->Release();
    return hr;
  }

  // What a container does at teardown.
  void CloseAndRelease(IUnknown *browser) {
    IOleObject *ole = Query<IOleObject>(browser, IID_IOleObject);
    if (ole) {
      ole->Close(OLECLOSE_NOSAVE);
      ole->SetClientSite(nullptr);
      ole->Release();
    }
    if (point_) {
      point_->Unadvise(cookie_);
      point_->Release();
      point_ = nullptr;
    }
    browser->Release();
  }

  std::wstring StubUrl(const std::wstring &pathAndQuery) {
    return L"http://127.0.0.1:" + std::to_wstring(stub_->Port()) + pathAndQuery;
  }

  // Events reach the site through the object's notification window on this thread, so the wait
  // must pump messages; a blocking wait would never see them.
  bool WaitForEvent(DISPID id, int timeoutMs = 15000) {
    return PumpUntil([&] { return !site_->EventsOf(id).empty(); }, timeoutMs);
  }

  static SiteStub *stub_;
  HWND host_ = nullptr;
  TestSite *site_ = nullptr;
  IClassFactory *factory_ = nullptr;
  DWORD registration_ = 0;
  IConnectionPoint *point_ = nullptr;
  DWORD cookie_ = 0;
};

SiteStub *FakeBrowserTest::stub_ = nullptr;

TEST_F(FakeBrowserTest, ClassObjectServesOnlyTheBrowserClassAndObjectsAreCounted) {
  using GetClassObject = HRESULT(WINAPI *)(REFCLSID, REFIID, void **);
  using CanUnload = HRESULT(WINAPI *)();
  auto get = Export<GetClassObject>("DllGetClassObject");
  auto canUnload = Export<CanUnload>("DllCanUnloadNow");
  // A non-null sentinel, so the test can check that a failed call clears the out pointer.
  void *other = reinterpret_cast<void *>(1);
  EXPECT_EQ(get(IID_IUnknown, IID_IClassFactory, &other), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(other, nullptr);

  IUnknown *outer = static_cast<IOleClientSite *>(site_);
  IUnknown *aggregated = nullptr;
  EXPECT_EQ(factory_->CreateInstance(outer, IID_IUnknown, reinterpret_cast<void **>(&aggregated)),
            CLASS_E_NOAGGREGATION);

  EXPECT_EQ(FakeBrowser_LiveObjects(), 0);
  IWebBrowser2 *browser = Create();
  ASSERT_NE(browser, nullptr);
  EXPECT_EQ(FakeBrowser_LiveObjects(), 1);
  // S_FALSE while an object lives, then S_FALSE again below because the registration and factory_
  // still hold the class object. Only after both are released does it answer S_OK.
  EXPECT_EQ(canUnload(), S_FALSE);
  browser->Release();
  EXPECT_EQ(FakeBrowser_LiveObjects(), 0);
  // The registration still holds the class object, as a server lock.
  EXPECT_EQ(canUnload(), S_FALSE);
  CoRevokeClassObject(registration_);
  registration_ = 0;
  factory_->Release();
  factory_ = nullptr;
  EXPECT_EQ(canUnload(), S_OK);
}

TEST_F(FakeBrowserTest, InterfacesFollowTheOptions) {
  const struct {
    unsigned options;
    bool oleObject, connectionPoints, webBrowser, webBrowser2;
  } cases[] = {
      {0, true, true, true, true},
      {FB_ONLY_WEBBROWSER, true, true, true, false},
      {FB_NO_WEBBROWSER, true, true, false, false},
      {FB_NO_CONNECTION_POINT, true, false, true, true},
      {FB_NO_OLEOBJECT, false, true, true, true},
  };
  // Each option set is used for a fresh object, and the object's release must bring
  // FakeBrowser_LiveObjects back to 0 before the next case.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.options);
    FakeBrowser_SetOptions(c.options);
    IUnknown *object = nullptr;
    ASSERT_EQ(CoCreateInstance(kBrowserClsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void **>(&object)),
              S_OK);
    const struct {
      const IID &iid;
      bool expected;
    } asks[] = {{IID_IOleObject, c.oleObject},
                {IID_IConnectionPointContainer, c.connectionPoints},
                {IID_IWebBrowser, c.webBrowser},
                {IID_IWebBrowser2, c.webBrowser2},
                {IID_IWebBrowserApp, c.webBrowser2},
                {IID_IOleInPlaceObject, true},
                {IID_IOleWindow, true},
                {IID_IOleInPlaceActiveObject, true},
                {IID_IPersistStreamInit, true}};
    for (const auto &a : asks) {
      // A non-null sentinel, so a refusal must both return E_NOINTERFACE and null the pointer.
      IUnknown *answer = reinterpret_cast<IUnknown *>(1);
      HRESULT hr = object->QueryInterface(a.iid, reinterpret_cast<void **>(&answer));
      EXPECT_EQ(hr == S_OK, a.expected);
      if (hr == S_OK) {
        answer->Release();
      } else {
        EXPECT_EQ(hr, E_NOINTERFACE);
        EXPECT_EQ(answer, nullptr);
      }
    }
    object->Release();
    EXPECT_EQ(FakeBrowser_LiveObjects(), 0);
  }
}

TEST_F(FakeBrowserTest, SitingActivationAndCloseMeetTheSiteInOrderAndGiveEverythingBack) {
  IWebBrowser2 *browser = Create();
  ASSERT_NE(browser, nullptr);
  SiteAndConnect(browser);
  // Two held references: the client site and the advised sink.
  EXPECT_EQ(FakeBrowser_HeldSiteReferences(), 2);  // client site + sink

  const RECT rect = {0, 2, 397, 299};
  EXPECT_EQ(Verb(browser, kInPlaceActivate, &rect), S_OK);
  EXPECT_EQ(Verb(browser, kShow, &rect), S_OK);
  EXPECT_EQ(FakeBrowser_HeldSiteReferences(), 3);  // + in-place site

  IOleInPlaceObject *inPlace = Query<IOleInPlaceObject>(browser, IID_IOleInPlaceObject);
  ASSERT_NE(inPlace, nullptr);
  HWND window = nullptr;
  ASSERT_EQ(inPlace->GetWindow(&window), S_OK);
  ASSERT_NE(window, nullptr);
  wchar_t className[64] = {};
  GetClassNameW(window, className, 64);
  EXPECT_STREQ(className, L"FakeBrowserWindow");
  EXPECT_EQ(GetParent(window), host_);
  // A child counts as visible only if its parent is, and the host was created without WS_VISIBLE,
  // so either state passes.
  EXPECT_TRUE(IsWindowVisible(window) || !IsWindowVisible(host_));

  const RECT moved = {10, 20, 310, 220};
  EXPECT_EQ(inPlace->SetObjectRects(&moved, &moved), S_OK);
  RECT placed;
  GetWindowRect(window, &placed);
  // Converts screen coordinates to the host's client coordinates, which SetObjectRects uses.
  MapWindowPoints(nullptr, host_, reinterpret_cast<POINT *>(&placed), 2);
  EXPECT_EQ(placed.left, 10);
  EXPECT_EQ(placed.top, 20);
  EXPECT_EQ(placed.right, 310);
  EXPECT_EQ(placed.bottom, 220);

  EXPECT_EQ(Verb(browser, kUIActivate, &moved), S_OK);
  EXPECT_EQ(Verb(browser, kHide, nullptr), S_OK);
  EXPECT_FALSE(IsWindowVisible(window));
  inPlace->Release();

  CloseAndRelease(browser);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(FakeBrowser_LiveObjects(), 0);
  EXPECT_EQ(FakeBrowser_HeldSiteReferences(), 0);
  // A count of 1 means every reference taken during the test came back, including the frame from
  // GetWindowContext.
  EXPECT_EQ(site_->Refs(), 1u);  // the frame from GetWindowContext came back too

  EXPECT_EQ(site_->calls,
            (std::vector<std::string>{"DLControl", "CanInPlaceActivate", "OnInPlaceActivate", "GetWindowContext",
                                      "GetHostInfo", "OnUIActivate", "OnUIDeactivate", "OnInPlaceDeactivate"}));
  // Shows that the GetWindowContext rectangles come from the site, 0,0,400,300, and not from the
  // verb's rect 0,2,397,299.
  EXPECT_EQ(LogLinesStarting({"IOleObject::", "IPersistStreamInit::", "IConnectionPoint", "site ",
                              "IOleInPlaceObject::SetObjectRects"}),
            (std::vector<std::string>{
                "IOleObject::SetClientSite site",
                "site DLControl 0x4030",
                "IPersistStreamInit::InitNew",
                "IConnectionPointContainer::FindConnectionPoint DWebBrowserEvents2",
                "IConnectionPoint::Advise cookie=1",
                "IOleObject::DoVerb -5 rect=0,2,397,299",
                "site CanInPlaceActivate 0x00000000",
                "site OnInPlaceActivate 0x00000000",
                "site GetWindow 0x00000000 (the verb's parent)",
                "site GetWindowContext 0x00000000 position=0,0,400,300 clip=0,0,400,300",
                "site GetHostInfo flags=0x210004",
                "IOleObject::DoVerb -1 rect=0,2,397,299",
                "IOleInPlaceObject::SetObjectRects 10,20,310,220 10,20,310,220",
                "IOleObject::DoVerb -4 rect=10,20,310,220",
                "site OnUIActivate 0x00000000",
                "IOleObject::DoVerb -3 rect=null",
                "IOleObject::Close 1",
                "site OnUIDeactivate 0x00000000",
                "site OnInPlaceDeactivate 0x00000000",
                "IOleObject::SetClientSite null",
                "IConnectionPoint::Unadvise 1",
            }));
}

TEST_F(FakeBrowserTest, SiteAnswersAreLoggedAsGiven) {
  // The site refuses IDocHostUIHandler, so the log shows E_NOINTERFACE (0x80004002), and it
  // answers DLControl with 0x10 rather than its default.
  site_->offerHostInfo = false;
  site_->downloadControl = 0x10;
  IWebBrowser2 *browser = Create();
  SiteAndConnect(browser);
  const RECT rect = {0, 0, 100, 100};
  Verb(browser, kInPlaceActivate, &rect);
  EXPECT_TRUE(LogHas("site DLControl 0x10"));
  EXPECT_TRUE(LogHas("site IDocHostUIHandler none 0x80004002"));
  CloseAndRelease(browser);
  EXPECT_EQ(FakeBrowser_HeldSiteReferences(), 0);
}

TEST_F(FakeBrowserTest, NavigateFetchesTheExactAddressAndCompletesOnTheObjectsThread) {
  IWebBrowser2 *browser = Create();
  SiteAndConnect(browser);
  READYSTATE state = READYSTATE_COMPLETE;
  browser->get_ReadyState(&state);
  EXPECT_EQ(state, READYSTATE_UNINITIALIZED);

  std::vector<READYSTATE> statesInEvents;
  // Records the ready state inside each event; BeforeNavigate2 must already see LOADING, and the
  // two completion events COMPLETE.
  site_->onEvent = [&](const TestSite::Event &) {
    READYSTATE now;
    browser->get_ReadyState(&now);
    statesInEvents.push_back(now);
  };
  // Percent escapes and reserved characters must reach the stub byte for byte, with no decoding or
  // re-encoding.
  const std::wstring url = StubUrl(L"/winamp.php?player=winamp&t=a%20b&x=%2D%2E%7E");
  EXPECT_EQ(NavigateWithFlags(browser, url), S_OK);
  browser->get_ReadyState(&state);
  EXPECT_EQ(state, READYSTATE_LOADING);
  VARIANT_BOOL busy = VARIANT_FALSE;
  browser->get_Busy(&busy);
  EXPECT_EQ(busy, VARIANT_TRUE);

  ASSERT_TRUE(WaitForEvent(kDocumentComplete));
  // The stub records requests on its own thread, so even after DocumentComplete the test waits for
  // the request to be logged.
  ASSERT_TRUE(stub_->WaitForRequests(1, 1000));
  EXPECT_EQ(stub_->Requests(),
            std::vector<std::string>{"GET /winamp.php?player=winamp&t=a%20b&x=%2D%2E%7E HTTP/1.1"});
  browser->get_ReadyState(&state);
  EXPECT_EQ(state, READYSTATE_COMPLETE);

  const auto &events = site_->Events();
  ASSERT_EQ(events.size(), 3u);
  const std::string narrow(url.begin(), url.end());
  EXPECT_EQ(events[0].id, kBeforeNavigate2);
  EXPECT_EQ(events[1].id, kNavigateComplete2);
  EXPECT_EQ(events[2].id, kDocumentComplete);
  for (const auto &e : events) {
    EXPECT_EQ(e.url, narrow);
    EXPECT_EQ(e.thread, GetCurrentThreadId());
  }
  // Cancel, Headers, PostData, TargetFrameName, Flags, URL, pDisp.
  EXPECT_EQ(events[0].types, "400B 400C 400C 400C 400C 400C 9");
  EXPECT_EQ(events[1].types, "400C 9");
  EXPECT_EQ(statesInEvents,
            (std::vector<READYSTATE>{READYSTATE_LOADING, READYSTATE_COMPLETE, READYSTATE_COMPLETE}));
  site_->onEvent = nullptr;

  EXPECT_TRUE(LogHas("IWebBrowser2::Navigate " + narrow + " flags=12"));
  EXPECT_EQ(LogLinesStarting({"event "}),
            (std::vector<std::string>{"event BeforeNavigate2 " + narrow, "event NavigateComplete2 " + narrow,
                                      "event DocumentComplete " + narrow}));
  CloseAndRelease(browser);
  EXPECT_EQ(FakeBrowser_HeldSiteReferences(), 0);
}

TEST_F(FakeBrowserTest, FailedNavigationsReportTheirStatusThenComplete) {
  const struct {
    int stubStatus;
    bool stopStub;
    const char *host;
    LONG expected;
    const char *logged;
  } cases[] = {
      {404, false, nullptr, 404, "status=404"},
      {500, false, nullptr, 500, "status=500"},
      {200, true, nullptr, static_cast<LONG>(0x800C0008), "status=0x800C0008"},
      // Only loopback is ever contacted. (A host without dots bypasses the
      // bed's site proxy, which SiteProxyTest covers.)
      {200, false, "lyricsinvalid", static_cast<LONG>(0x800C0005), "status=0x800C0005"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.logged);
    site_->ClearEvents();
    FakeBrowser_ClearLog();
    // Each case gets its own stub, so its status or stopped state does not leak into the shared
    // one.
    SiteStub own;
    ASSERT_TRUE(own.Start(0));
    own.SetStatus(c.stubStatus);
    // The port is read before Stop, so the address points at a port that no longer listens.
    unsigned short port = own.Port();
    if (c.stopStub) own.Stop();
    std::string host = c.host ? c.host : "127.0.0.1:" + std::to_string(port);

    IWebBrowser2 *browser = Create();
    SiteAndConnect(browser);
    NavigateWithFlags(browser, Wide("http://" + host + "/winamp.php?a=1"));
    ASSERT_TRUE(WaitForEvent(kNavigateError));
    auto errors = site_->EventsOf(kNavigateError);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].status, c.expected);
    // NavigateError carries five arguments, as opposed to seven for BeforeNavigate2.
    EXPECT_EQ(errors[0].types, "400B 400C 400C 400C 9");
    EXPECT_TRUE(site_->EventsOf(kNavigateComplete2).empty());
    EXPECT_TRUE(LogHas(std::string("event NavigateError http://") + host + "/winamp.php?a=1 " + c.logged));
    READYSTATE state;
    browser->get_ReadyState(&state);
    EXPECT_EQ(state, READYSTATE_COMPLETE);
    // A stopped stub has no request list worth checking; the named host must never be contacted at
    // all.
    if (!c.stopStub) {
      EXPECT_EQ(own.Requests().size(), c.host ? 0u : 1u);
    }
    CloseAndRelease(browser);
  }
}

TEST_F(FakeBrowserTest, RedirectStatusCompletesAndNavigate2TakesAVariantAddress) {
  stub_->SetStatus(302);
  IWebBrowser2 *browser = Create();
  SiteAndConnect(browser);
  VARIANT url, flags;
  VariantInit(&url);
  V_VT(&url) = VT_BSTR;
  V_BSTR(&url) = SysAllocString(StubUrl(L"/moved?a=1").c_str());
  // VT_EMPTY flags are logged as "flags=empty".
  VariantInit(&flags);  // VT_EMPTY
  EXPECT_EQ(browser->Navigate2(&url, &flags, nullptr, nullptr, nullptr), S_OK);
  ASSERT_TRUE(WaitForEvent(kDocumentComplete));
  // A 302 counts as success: DocumentComplete with no NavigateError.
  EXPECT_TRUE(site_->EventsOf(kNavigateError).empty());
  EXPECT_EQ(stub_->Requests(), std::vector<std::string>{"GET /moved?a=1 HTTP/1.1"});
  EXPECT_TRUE(LogHas("IWebBrowser2::Navigate2 http://127.0.0.1:" + std::to_string(stub_->Port()) +
                     "/moved?a=1 flags=empty"));
  VariantClear(&url);
  CloseAndRelease(browser);
}

// What the plugin's control does after a failure: a blank page, navigated to
// from inside NavigateError.
TEST_F(FakeBrowserTest, NavigatingFromInsideAnEventStartsAFreshNavigation) {
  stub_->SetStatus(404);
  IWebBrowser2 *browser = Create();
  SiteAndConnect(browser);
  // Navigates from inside the sink's NavigateError handler. The expected events show the failed
  // navigation ending with 271, and about:blank running a full cycle after it.
  site_->onEvent = [&](const TestSite::Event &e) {
    if (e.id == kNavigateError) NavigateWithFlags(browser, L"about:blank");
  };
  NavigateWithFlags(browser, StubUrl(L"/missing"));
  ASSERT_TRUE(WaitForEvent(kDocumentComplete));
  std::vector<std::string> seen;
  for (const auto &e : site_->Events()) seen.push_back(std::to_string(e.id) + " " + e.url);
  const std::string missing = "http://127.0.0.1:" + std::to_string(stub_->Port()) + "/missing";
  EXPECT_EQ(seen, (std::vector<std::string>{"250 " + missing, "271 " + missing, "250 about:blank",
                                            "252 about:blank", "259 about:blank"}));
  READYSTATE state;
  browser->get_ReadyState(&state);
  EXPECT_EQ(state, READYSTATE_COMPLETE);
  site_->onEvent = nullptr;
  CloseAndRelease(browser);
}

TEST_F(FakeBrowserTest, AboutBlankCompletesWithoutAnyRequest) {
  IWebBrowser2 *browser = Create();
  SiteAndConnect(browser);
  NavigateWithFlags(browser, L"about:blank");
  ASSERT_TRUE(WaitForEvent(kDocumentComplete));
  EXPECT_EQ(site_->EventsOf(kNavigateComplete2).at(0).url, "about:blank");
  // Gives a stray request time to reach the stub before the test checks that none came.
  Sleep(100);
  EXPECT_TRUE(stub_->Requests().empty());
  CloseAndRelease(browser);
}

TEST_F(FakeBrowserTest, CharactersBelow256GoOutAsSingleBytes) {
  IWebBrowser2 *browser = Create();
  SiteAndConnect(browser);
  // Characters below 256 go out as single bytes: é (U+00E9) becomes byte E9 on the wire, and ÿ
  // becomes FF.
  NavigateWithFlags(browser, StubUrl(L"/winamp.php?artista=Beyonc\u00e9 x&t=\u00ff"));
  ASSERT_TRUE(WaitForEvent(kDocumentComplete));
  EXPECT_EQ(stub_->Requests(), std::vector<std::string>{"GET /winamp.php?artista=Beyonc\xE9 x&t=\xFF HTTP/1.1"});
  // The log carries the address as UTF-8.
  EXPECT_TRUE(LogHas("artista=Beyonc\xC3\xA9 x&t=\xC3\xBF flags=12"));
  CloseAndRelease(browser);
}

TEST_F(FakeBrowserTest, ANewerNavigationOrStopDropsThePendingCompletion) {
  // With each answer delayed 400 ms, /first is still pending when /second starts. The 600 ms pump
  // after it lets the late /first answer arrive and be dropped.
  stub_->SetResponseDelay(400);
  IWebBrowser2 *browser = Create();
  SiteAndConnect(browser);
  NavigateWithFlags(browser, StubUrl(L"/first"));
  NavigateWithFlags(browser, StubUrl(L"/second"));
  ASSERT_TRUE(WaitForEvent(kDocumentComplete));
  PumpUntil([] { return false; }, 600);  // time for the first answer to arrive too
  auto completions = site_->EventsOf(kNavigateComplete2);
  ASSERT_EQ(completions.size(), 1u);
  EXPECT_NE(completions[0].url.find("/second"), std::string::npos);
  EXPECT_EQ(site_->EventsOf(kBeforeNavigate2).size(), 2u);

  site_->ClearEvents();
  NavigateWithFlags(browser, StubUrl(L"/stopped"));
  EXPECT_EQ(browser->Stop(), S_OK);
  PumpUntil([] { return false; }, 800);
  // Stop drops the fetch's completion, so only the BeforeNavigate2 that Navigate fired
  // synchronously remains.
  EXPECT_EQ(site_->Events().size(), 1u);  // BeforeNavigate2 only
  EXPECT_TRUE(LogHas("IWebBrowser2::Stop"));
  CloseAndRelease(browser);
}

TEST_F(FakeBrowserTest, CancelInBeforeNavigate2FetchesNothing) {
  site_->cancelNavigation = true;
  IWebBrowser2 *browser = Create();
  SiteAndConnect(browser);
  NavigateWithFlags(browser, StubUrl(L"/cancelled"));
  PumpUntil([] { return false; }, 300);
  EXPECT_EQ(site_->Events().size(), 1u);
  EXPECT_TRUE(stub_->Requests().empty());
  CloseAndRelease(browser);
}

TEST_F(FakeBrowserTest, NoFetchRecordsTheNavigationOnly) {
  FakeBrowser_SetOptions(FB_NO_FETCH);
  IWebBrowser2 *browser = Create();
  SiteAndConnect(browser);
  // With FB_NO_FETCH, no event fires, not even BeforeNavigate2, and the ready state stays LOADING.
  EXPECT_EQ(NavigateWithFlags(browser, StubUrl(L"/nofetch"), 4), S_OK);
  PumpUntil([] { return false; }, 300);
  EXPECT_TRUE(site_->Events().empty());
  EXPECT_TRUE(stub_->Requests().empty());
  EXPECT_TRUE(LogHas("/nofetch flags=4"));
  READYSTATE state;
  browser->get_ReadyState(&state);
  EXPECT_EQ(state, READYSTATE_LOADING);
  CloseAndRelease(browser);
}

TEST_F(FakeBrowserTest, NavigateTimesStampEachCallInOrder) {
  FakeBrowser_SetOptions(FB_NO_FETCH);
  IWebBrowser2 *browser = Create();
  // No site is needed; the navigate times are stamped with QueryPerformanceCounter, so they must
  // fall between the test's own readings.
  LARGE_INTEGER before, between, after;
  QueryPerformanceCounter(&before);
  NavigateWithFlags(browser, L"http://127.0.0.1:1/a");
  QueryPerformanceCounter(&between);
  NavigateWithFlags(browser, L"http://127.0.0.1:1/b");
  QueryPerformanceCounter(&after);
  long long times[4] = {};
  ASSERT_EQ(FakeBrowser_NavigateTimes(times, 4), 2);
  EXPECT_GE(times[0], before.QuadPart);
  EXPECT_LE(times[0], between.QuadPart);
  EXPECT_GE(times[1], between.QuadPart);
  EXPECT_LE(times[1], after.QuadPart);
  EXPECT_EQ(FakeBrowser_NavigateTimes(times, 1), 2);  // the count, even when fewer fit
  FakeBrowser_ClearLog();
  // FakeBrowser_ClearLog also clears the stored navigate times.
  EXPECT_EQ(FakeBrowser_NavigateTimes(times, 4), 0);
  browser->Release();
}

TEST_F(FakeBrowserTest, ForcedReadyStateOverridesTheObjectsOwn) {
  FakeBrowser_SetOptions(FB_NO_FETCH);
  IWebBrowser2 *browser = Create();
  const struct {
    int forced;
    READYSTATE reported;
    VARIANT_BOOL busy;
  } cases[] = {{4, READYSTATE_COMPLETE, VARIANT_FALSE},
               {1, READYSTATE_LOADING, VARIANT_TRUE},
               {3, READYSTATE_INTERACTIVE, VARIANT_TRUE},
               {-1, READYSTATE_UNINITIALIZED, VARIANT_FALSE}};
  for (const auto &c : cases) {
    FakeBrowser_ForceReadyState(c.forced);
    READYSTATE state;
    VARIANT_BOOL busy;
    browser->get_ReadyState(&state);
    browser->get_Busy(&busy);
    EXPECT_EQ(state, c.reported) << c.forced;
    EXPECT_EQ(busy, c.busy) << c.forced;
  }
  browser->Release();
}

TEST_F(FakeBrowserTest, FiredEventsArriveOnTheObjectsThreadFromAnyThread) {
  // E_FAIL before an object exists, before a sink is advised, and after the object is gone.
  EXPECT_EQ(FakeBrowser_FireNavigateComplete2(L"http://x/"), E_FAIL);  // no object yet
  IWebBrowser2 *browser = Create();
  EXPECT_EQ(FakeBrowser_FireNavigateComplete2(L"http://x/"), E_FAIL);  // no sink yet
  SiteAndConnect(browser);
  site_->invokeResult = DISP_E_MEMBERNOTFOUND;
  FakeBrowser_ClearLog();

  EXPECT_EQ(FakeBrowser_FireNavigateComplete2(L"http://a/1"), DISP_E_MEMBERNOTFOUND);
  HRESULT fromOther = S_OK;
  bool done = false;
  std::thread other([&] {
    fromOther = FakeBrowser_FireNavigateError(L"http://a/2", 404);
    done = true;
  });
  // The other thread's call is sent to this thread's notification window, so this thread must pump
  // until it returns; joining right away would block both threads.
  PumpUntil([&] { return done; }, 10000);
  other.join();
  EXPECT_EQ(fromOther, DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(FakeBrowser_FireDocumentComplete(L"http://a/3"), DISP_E_MEMBERNOTFOUND);

  const auto &events = site_->Events();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].id, kNavigateComplete2);
  EXPECT_EQ(events[0].url, "http://a/1");
  EXPECT_EQ(events[1].id, kNavigateError);
  EXPECT_EQ(events[1].status, 404);
  EXPECT_EQ(events[2].id, kDocumentComplete);
  for (const auto &e : events) EXPECT_EQ(e.thread, GetCurrentThreadId());
  EXPECT_EQ(LogLinesStarting({"event "}),
            (std::vector<std::string>{"event NavigateComplete2 http://a/1", "event NavigateError http://a/2 status=404",
                                      "event DocumentComplete http://a/3"}));
  CloseAndRelease(browser);
  EXPECT_EQ(FakeBrowser_FireNavigateComplete2(L"http://x/"), E_FAIL);  // object gone
}

// The page's address as the browser reports it, a link that the page
// follows by itself, and a page that uses its external object.
TEST_F(FakeBrowserTest, PagesKnowTheirAddressFollowLinksAndUseTheirExternalObject) {
  // The site's external object: its default member answers 7.
  struct External : IDispatch {
    LONG refs = 1;
    STDMETHODIMP QueryInterface(REFIID, void **out) override { *out = nullptr; return E_NOINTERFACE; }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
    STDMETHODIMP_(ULONG) Release() override { return --refs; }
    STDMETHODIMP GetTypeInfoCount(UINT *) override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo **) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR *, UINT, LCID, DISPID *) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS *, VARIANT *result, EXCEPINFO *,
                        UINT *) override {
      if (id != DISPID_VALUE || !result) return DISP_E_MEMBERNOTFOUND;
      V_VT(result) = VT_I4;
      V_I4(result) = 7;
      return S_OK;
    }
  } external;
  FakeBrowser_SetOptions(FB_PAGE_USES_EXTERNAL);
  IWebBrowser2 *browser = Create();
  SiteAndConnect(browser);
  BSTR url = nullptr;
  EXPECT_EQ(browser->get_LocationURL(&url), S_OK);
  EXPECT_EQ(SysStringLen(url), 0u) << "no page yet";
  SysFreeString(url);

  const std::wstring first = StubUrl(L"/first"), second = StubUrl(L"/second");
  NavigateWithFlags(browser, first);
  ASSERT_TRUE(WaitForEvent(kDocumentComplete));
  browser->get_LocationURL(&url);
  EXPECT_EQ(std::wstring(url), first);
  SysFreeString(url);

  site_->external = &external;
  site_->ClearEvents();
  // Following a link is expected to fire BeforeNavigate2 like Navigate, and to make the page ask
  // for the external object again. This time the site offers it, and Invoke of DISPID_VALUE
  // answers 7.
  EXPECT_EQ(FakeBrowser_FollowLink(second.c_str()), S_OK);
  ASSERT_TRUE(WaitForEvent(kDocumentComplete));
  browser->get_LocationURL(&url);
  EXPECT_EQ(std::wstring(url), second);
  SysFreeString(url);
  ASSERT_TRUE(stub_->WaitForRequests(2, 1000));
  EXPECT_EQ(stub_->Requests()[1], "GET /second HTTP/1.1");
  EXPECT_EQ(site_->EventsOf(kBeforeNavigate2).size(), 1u);

  const std::string a(first.begin(), first.end()), b(second.begin(), second.end());
  EXPECT_EQ(LogLinesStarting({"page ", "IWebBrowser2::Navigate "}),
            (std::vector<std::string>{"IWebBrowser2::Navigate " + a + " flags=12",
                                      "page GetExternal " + a + " 0x80004001 none", "page follows link " + b,
                                      "page GetExternal " + b + " 0x00000000 object",
                                      "page external Invoke 0x00000000 7"}));
  EXPECT_EQ(external.refs, 1) << "the page kept the external object";
  CloseAndRelease(browser);
}

TEST_F(FakeBrowserTest, FireEventHandsTheArgumentsOverAsGiven) {
  EXPECT_EQ(FakeBrowser_FireEvent(kNavigateError, nullptr, 0), E_FAIL);  // no object yet
  IWebBrowser2 *browser = Create();
  SiteAndConnect(browser);
  site_->invokeResult = DISP_E_MEMBERNOTFOUND;
  VARIANTARG args[2];
  VariantInit(&args[0]);
  VariantInit(&args[1]);
  V_VT(&args[0]) = VT_I4;
  V_I4(&args[0]) = 200;
  V_VT(&args[1]) = VT_BSTR;
  // A null BSTR is a valid empty string, and it is handed over as is.
  V_BSTR(&args[1]) = nullptr;
  EXPECT_EQ(FakeBrowser_FireEvent(kNavigateComplete2, args, 2), DISP_E_MEMBERNOTFOUND);
  ASSERT_EQ(site_->Events().size(), 1u);
  EXPECT_EQ(site_->Events()[0].types, "3 8");
  EXPECT_TRUE(LogHas("event 252 fired as given"));
  CloseAndRelease(browser);
}

TEST_F(FakeBrowserTest, CreationWaitsWhileHeld) {
  FakeBrowser_HoldCreation(1);
  IUnknown *created = nullptr;
  // CreateInstance runs on another thread so that it can block while creation is held, without
  // stalling the test.
  std::thread creator([&] { factory_->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void **>(&created)); });
  EXPECT_EQ(FakeBrowser_WaitForLog("creation held", 10000), 1);
  // Gives a creation that wrongly ignores the hold time to finish before the test checks that none
  // did.
  Sleep(300);
  EXPECT_EQ(created, nullptr);
  EXPECT_EQ(FakeBrowser_LiveObjects(), 0);
  FakeBrowser_HoldCreation(0);
  creator.join();
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(LogLinesStarting({"creation", "object created"}),
            (std::vector<std::string>{"creation held", "creation released", "object created"}));
  created->Release();
}

TEST_F(FakeBrowserTest, WaitForLogPumpsTheCallersMessages) {
  IWebBrowser2 *browser = Create();
  SiteAndConnect(browser);
  NavigateWithFlags(browser, StubUrl(L"/waited"));
  // WaitForLog pumps this thread's messages while it waits, which lets the navigation complete
  // here; otherwise it would time out.
  EXPECT_EQ(FakeBrowser_WaitForLog("event DocumentComplete", 15000), 1);
  EXPECT_EQ(FakeBrowser_WaitForLog("never logged", 50), 0);
  CloseAndRelease(browser);
}

TEST_F(FakeBrowserTest, KeysAreRefusedUnlessAccepted) {
  MSG key = {};
  key.message = WM_KEYDOWN;
  key.wParam = 'C';
  for (unsigned options : {0u, static_cast<unsigned>(FB_ACCEPT_KEYS)}) {
    FakeBrowser_SetOptions(options);
    IWebBrowser2 *browser = Create();
    IOleInPlaceActiveObject *active = Query<IOleInPlaceActiveObject>(browser, IID_IOleInPlaceActiveObject);
    EXPECT_EQ(active->TranslateAccelerator(&key), options ? S_OK : S_FALSE);
    active->Release();
    browser->Release();
  }
  // 0x100 is WM_KEYDOWN and 0x43 is 'C', the values set on the MSG above.
  EXPECT_TRUE(LogHas("IOleInPlaceActiveObject::TranslateAccelerator 0x100 0x43"));
}

TEST_F(FakeBrowserTest, OlderInterfaceNavigatesUnderItsOwnName) {
  FakeBrowser_SetOptions(FB_ONLY_WEBBROWSER);
  IUnknown *object = nullptr;
  ASSERT_EQ(CoCreateInstance(kBrowserClsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                             reinterpret_cast<void **>(&object)),
            S_OK);
  IWebBrowser *browser = Query<IWebBrowser>(object, IID_IWebBrowser);
  ASSERT_NE(browser, nullptr);
  // With FB_ONLY_WEBBROWSER, navigation goes through the older interface and is logged under
  // "IWebBrowser::Navigate".
  SiteAndConnect(object);
  VARIANT flags;
  VariantInit(&flags);
  V_VT(&flags) = VT_I4;
  V_I4(&flags) = 12;
  Bstr url(StubUrl(L"/old").c_str());
  browser->Navigate(url, &flags, nullptr, nullptr, nullptr);
  ASSERT_TRUE(WaitForEvent(kDocumentComplete));
  EXPECT_TRUE(LogHas("IWebBrowser::Navigate http://127.0.0.1:" + std::to_string(stub_->Port()) + "/old flags=12"));
  browser->Release();
  CloseAndRelease(object);
  EXPECT_EQ(FakeBrowser_HeldSiteReferences(), 0);
}

TEST_F(FakeBrowserTest, ReleasingWithoutCloseStillGivesTheSiteAndSinksBack) {
  IWebBrowser2 *browser = Create();
  SiteAndConnect(browser);
  const RECT rect = {0, 0, 50, 50};
  Verb(browser, kInPlaceActivate, &rect);
  // Releases the connection point without Unadvise. The object's final release must still give
  // back the sink, the client site and the in-place site.
  point_->Release();
  point_ = nullptr;
  browser->Release();
  EXPECT_EQ(FakeBrowser_LiveObjects(), 0);
  EXPECT_EQ(FakeBrowser_HeldSiteReferences(), 0);
  EXPECT_EQ(site_->Refs(), 1u);
}

// Wine's own control, where no fake is registered: proves the stub against a
// real client.
TEST(RealBrowserControl, NavigatesToTheStubWithTheExactRequestLine) {
  ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
  SiteStub stub;
  ASSERT_TRUE(stub.Start(0));
  int before = FakeBrowser_LiveObjects();
  IWebBrowser2 *browser = nullptr;
  HRESULT hr = CoCreateInstance(kBrowserClsid, nullptr, CLSCTX_INPROC_SERVER, IID_IWebBrowser2,
                                reinterpret_cast<void **>(&browser));
  ASSERT_TRUE(SUCCEEDED(hr)) << std::hex << hr;
  // An unchanged count shows that the real control answered the CLSID, not this DLL's factory.
  ASSERT_EQ(FakeBrowser_LiveObjects(), before) << "the browser class is the fake in this prefix";
  HWND host = CreateHost(400, 300);
  TestSite *site = new TestSite(host);
  IOleObject *ole = Query<IOleObject>(browser, IID_IOleObject);
  ASSERT_NE(ole, nullptr);
  ole->SetClientSite(site);
  const RECT rect = {0, 0, 400, 300};
  ole->DoVerb(kInPlaceActivate, nullptr, site, 0, host, &rect);

  std::string path = "/winamp.php?player=winamp&t=a%20b";
  NavigateWithFlags(browser, Wide("http://127.0.0.1:" + std::to_string(stub.Port()) + path));
  PumpUntil([&] { return !stub.Requests().empty(); }, 20000);
  EXPECT_EQ(stub.Requests(), std::vector<std::string>{"GET " + path + " HTTP/1.1"});

  browser->Stop();
  ole->Close(OLECLOSE_NOSAVE);
  ole->SetClientSite(nullptr);
  ole->Release();
  browser->Quit();
  browser->Release();
  // Lets the control handle any posted work before the site and host window it uses are destroyed.
  PumpUntil([] { return false; }, 200);
  delete site;
  DestroyWindow(host);
  OleUninitialize();
}

}  // namespace

// The container's site interfaces: one identity and one count, the answers
// the browser control gets from its site, and harmless operations while no
// control exists.
#include <gtest/gtest.h>

#include <string>

#include "BrowserClassOverride.h"
#include "browser/ComPtr.h"
#include "OleScope.h"
#include "ProbeContainer.h"

namespace {

// Interface identifiers written out here, not taken from the headers that the
// container itself uses.
const IID kIOleClientSite = {0x00000118, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID kIOleInPlaceSite = {0x00000119, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID kIOleInPlaceFrame = {0x00000116, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID kIOleInPlaceUIWindow = {0x00000115, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID kIOleWindow = {0x00000114, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID kIOleControlSite = {0xB196B289, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
const IID kIDocHostUIHandler = {0xBD3F23C0, 0xD43E, 0x11CF, {0x89, 0x3B, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x1A}};
const IID kIDispatch = {0x00020400, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID kIUnknown = {0x00000000, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID kDWebBrowserEvents2 = {0x34A715A0, 0x6587, 0x11D0, {0x92, 0x4A, 0x00, 0x20, 0xAF, 0xC7, 0xAC, 0x4D}};
const IID kIOleObject = {0x00000112, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// A plain popup window that stands in for the view. GetWindow and GetWindowContext report its
// handle and its client size.
class HostWindow {
 public:
  HostWindow(int width, int height) {
    window = CreateWindowExW(0, L"STATIC", L"host", WS_POPUP, 0, 0, width, height, nullptr, nullptr, nullptr,
                             nullptr);
  }
  ~HostWindow() { DestroyWindow(window); }
  HWND window;
};

class ContainerSites : public ::testing::Test {
 protected:
  OleScope ole;
  // Every test here runs with the browser class answered by the refusing factory, so the container
  // never gets a control and only its own site interfaces are exercised.
  BrowserClassOverride noBrowser{RefusingFactory()};
  ProbeContainer container;

  // Drops the reference that QueryInterface added before returning, so the count stays at 1 for
  // the later Count checks. The returned pointer stays usable because the container is a fixture
  // member and its Release never deletes it, as the count test below shows.
  IUnknown *As(REFIID iid) {
    void *out = nullptr;
    if (FAILED(container.QueryInterface(iid, &out))) return nullptr;
    static_cast<IUnknown *>(out)->Release();
    return static_cast<IUnknown *>(out);
  }
};

// COM identity rule: querying any site interface for IUnknown must give one pointer. The pairs
// checked first expect the derived interface and its base to share a vtable.
TEST_F(ContainerSites, EveryInterfaceGivesTheOneIdentity) {
  IUnknown *identity = As(kIUnknown);
  ASSERT_NE(nullptr, identity);
  EXPECT_EQ(identity, As(kIOleClientSite)) << "the client site is the identity";
  EXPECT_EQ(As(kIOleInPlaceSite), As(kIOleWindow)) << "IOleWindow is the in-place site";
  EXPECT_EQ(As(kIOleInPlaceFrame), As(kIOleInPlaceUIWindow));

  // Each of these six interfaces is queried from each of the six in turn, 36 queries in all. Every
  // result must equal the direct answer, which shows that QueryInterface does not depend on the
  // interface it is called through.
  const IID *all[] = {&kIOleClientSite, &kIOleInPlaceSite, &kIOleInPlaceFrame, &kIOleControlSite,
                      &kIDocHostUIHandler, &kIDispatch};
  for (const IID *from : all) {
    IUnknown *face = As(*from);
    ASSERT_NE(nullptr, face);
    for (const IID *to : all) {
      void *out = nullptr;
      ASSERT_EQ(S_OK, face->QueryInterface(*to, &out));
      EXPECT_EQ(As(*to), out) << "every path leads to the same interface";
      static_cast<IUnknown *>(out)->Release();
    }
    void *unknown = nullptr;
    ASSERT_EQ(S_OK, face->QueryInterface(kIUnknown, &unknown));
    EXPECT_EQ(identity, unknown);
    static_cast<IUnknown *>(unknown)->Release();
  }
  // All the references added by the loop were released again, so any leak in QueryInterface would
  // leave the count above 1.
  EXPECT_EQ(1, container.Count());
}

TEST_F(ContainerSites, UnknownInterfacesAndNullOutPointer) {
  for (const IID *iid : {&kDWebBrowserEvents2, &kIOleObject}) {
    // Non-null sentinel, so the test sees the container clear the out pointer on failure instead
    // of leaving it as it was.
    void *out = reinterpret_cast<void *>(0x1);
    EXPECT_EQ(E_NOINTERFACE, container.QueryInterface(*iid, &out));
    EXPECT_EQ(nullptr, out);
  }
  EXPECT_EQ(E_POINTER, container.QueryInterface(kIDispatch, nullptr));
  EXPECT_EQ(1, container.Count());
}

// Every interface shares one counter: 1 to 2 to 3 by AddRef, then down to 0 through three
// different interfaces. No call may delete, because the container lives on the test's stack.
TEST_F(ContainerSites, OneCountAcrossAllInterfacesAndReleaseNeverDeletes) {
  IDispatch *dispatch = static_cast<IDispatch *>(&container);
  IOleControlSite *controlSite = static_cast<IOleControlSite *>(&container);
  IDocHostUIHandler *handler = static_cast<IDocHostUIHandler *>(&container);
  EXPECT_EQ(2u, dispatch->AddRef());
  EXPECT_EQ(3u, handler->AddRef());
  EXPECT_EQ(2u, controlSite->Release());
  EXPECT_EQ(1u, static_cast<IOleInPlaceFrame *>(&container)->Release());
  EXPECT_EQ(0u, static_cast<IOleClientSite *>(&container)->Release());
  EXPECT_EQ(0, container.Count());
  // After 0 the counter simply goes up to 1 again, so the object is not treated as dead and
  // nothing guards against reuse.
  EXPECT_EQ(1u, dispatch->AddRef()) << "the object is still there after reaching 0";
}

// Two threads each do 20000 AddRef/Release pairs on one object. A count changed without atomic
// operations would be likely to drift from 1.
TEST_F(ContainerSites, CountIsChangedAtomicallyFromTwoThreads) {
  struct Shared {
    IUnknown *unknown;
  } shared{static_cast<IOleClientSite *>(&container)};
  struct Worker {
    static DWORD WINAPI Hammer(void *p) {
      IUnknown *unknown = static_cast<Shared *>(p)->unknown;
      for (int i = 0; i < 20000; ++i) {
        unknown->AddRef();
        unknown->Release();
      }
      return 0;
    }
  };
  HANDLE other = CreateThread(nullptr, 0, Worker::Hammer, &shared, 0, nullptr);
  ASSERT_NE(nullptr, other);
  // The main thread hammers at the same time as the worker instead of just waiting, so the two
  // loops overlap.
  Worker::Hammer(&shared);
  WaitForSingleObject(other, INFINITE);
  CloseHandle(other);
  EXPECT_EQ(1, container.Count());
}

TEST_F(ContainerSites, GetWindowWritesTheHostOrNull) {
  HostWindow host(400, 300);
  IOleWindow *window = static_cast<IOleInPlaceSite *>(&container);
  // Sentinel handle: with no host window set, GetWindow must both return S_FALSE and write null.
  HWND out = reinterpret_cast<HWND>(0x77);
  EXPECT_EQ(S_FALSE, window->GetWindow(&out)) << "no host window yet";
  EXPECT_EQ(nullptr, out);
  EXPECT_EQ(E_POINTER, window->GetWindow(nullptr));

  container.SetHostWindow(host.window);
  EXPECT_EQ(host.window, container.GetHostWindow());
  EXPECT_EQ(S_OK, window->GetWindow(&out));
  EXPECT_EQ(host.window, out);
  out = nullptr;
  // The frame interface reports the same host window as the in-place site.
  EXPECT_EQ(S_OK, static_cast<IOleInPlaceFrame *>(&container)->GetWindow(&out));
  EXPECT_EQ(host.window, out);
}

TEST_F(ContainerSites, GetWindowContextGivesTheWholeClientArea) {
  HostWindow host(400, 300);
  container.SetHostWindow(host.window);
  // The stored location is not what the browser is told. GetWindowContext reports the host's whole
  // 400x300 client area for both rectangles.
  container.SetLocation(10, 20, 50, 60);

  IOleInPlaceFrame *frame = nullptr;
  // Sentinel again: the container has no separate document window and must write null.
  IOleInPlaceUIWindow *document = reinterpret_cast<IOleInPlaceUIWindow *>(0x1);
  RECT position{}, clip{};
  OLEINPLACEFRAMEINFO info{};
  // The accelerator fields are pre-filled, so the test can show that the container clears them
  // rather than leaving the caller's values.
  info.haccel = reinterpret_cast<HACCEL>(0x1);
  info.cAccelEntries = 9;
  ASSERT_EQ(S_OK, static_cast<IOleInPlaceSite *>(&container)->GetWindowContext(&frame, &document, &position,
                                                                                &clip, &info));
  EXPECT_EQ(static_cast<IOleInPlaceFrame *>(&container), frame);
  // The frame comes back with a reference that the caller owns and must release, as the next line
  // does.
  EXPECT_EQ(2, container.Count()) << "the frame handed out holds a reference";
  frame->Release();
  EXPECT_EQ(nullptr, document);
  EXPECT_TRUE(EqualRect(&position, &clip));
  RECT expected{0, 0, 400, 300};
  EXPECT_TRUE(EqualRect(&expected, &position));
  EXPECT_EQ(20u, info.cb);
  EXPECT_FALSE(info.fMDIApp);
  EXPECT_EQ(host.window, info.hwndFrame);
  EXPECT_EQ(nullptr, info.haccel);
  EXPECT_EQ(0u, info.cAccelEntries);
}

TEST_F(ContainerSites, GetHostInfoFlagsAndStyleText) {
  IDocHostUIHandler *handler = static_cast<IDocHostUIHandler *>(&container);
  // Caller-owned buffer put into pchHostCss, so the test can see whether the container overwrites
  // the field when it has no style text.
  wchar_t callersOwn[] = L"keep";
  DOCHOSTUIINFO info{};
  info.pchHostCss = callersOwn;
  ASSERT_EQ(S_OK, handler->GetHostInfo(&info));
  EXPECT_EQ(20u, info.cbSize);
  EXPECT_EQ(0x210004u, info.dwFlags);
  EXPECT_EQ(callersOwn, info.pchHostCss) << "no style text: left as the caller had it";

  // From here on, each GetHostInfo call must allocate a new copy of the stored text, never hand
  // out the container's own buffer.
  EXPECT_TRUE(container.SetHostCss(L"body{margin:0}"));  // 14 units
  OLECHAR *copies[2] = {};
  for (OLECHAR *&copy : copies) {
    DOCHOSTUIINFO again{};
    ASSERT_EQ(S_OK, handler->GetHostInfo(&again));
    copy = again.pchHostCss;
    ASSERT_NE(nullptr, copy);
    EXPECT_NE(container.HostCss(), copy);
    EXPECT_STREQ(L"body{margin:0}", copy);
  }
  // Two calls give two distinct allocations that the caller frees with CoTaskMemFree, as
  // DOCHOSTUIINFO requires for pchHostCss.
  EXPECT_NE(copies[0], copies[1]) << "a fresh copy at every call";
  CoTaskMemFree(copies[0]);
  CoTaskMemFree(copies[1]);

  // SetHostFlags returns the previous flags, here the default value seen above, and the next
  // GetHostInfo reports the new 0x4.
  EXPECT_EQ(0x210004u, container.SetHostFlags(0x4));
  DOCHOSTUIINFO changed{};
  handler->GetHostInfo(&changed);
  EXPECT_EQ(0x4u, changed.dwFlags);
  CoTaskMemFree(changed.pchHostCss);

  EXPECT_EQ(E_POINTER, handler->GetHostInfo(nullptr));
}

// Each call replaces the stored text. An empty string or null clears it, and both report success.
TEST_F(ContainerSites, SetHostCssKeepsOnlyTheLastNonEmptyText) {
  container.SetHostCss(L"a{}");
  container.SetHostCss(L"b{}");
  EXPECT_STREQ(L"b{}", container.HostCss());
  wchar_t source[] = L"c{}";
  container.SetHostCss(source);
  // Changing the caller's buffer after the call must not reach the container's stored text.
  source[0] = L'x';
  EXPECT_STREQ(L"c{}", container.HostCss()) << "the container keeps a copy";
  EXPECT_TRUE(container.SetHostCss(L""));
  EXPECT_EQ(nullptr, container.HostCss());
  container.SetHostCss(L"d{}");
  EXPECT_TRUE(container.SetHostCss(nullptr));
  EXPECT_EQ(nullptr, container.HostCss());
}

TEST_F(ContainerSites, GetExtendedControlHandsOutTheSink) {
  IOleControlSite *site = static_cast<IOleControlSite *>(&container);
  // A null out pointer is rejected with E_INVALIDARG here, unlike the E_POINTER of QueryInterface
  // and GetWindow.
  EXPECT_EQ(E_INVALIDARG, site->GetExtendedControl(nullptr));
  IDispatch *out = nullptr;
  ASSERT_EQ(S_OK, site->GetExtendedControl(&out));
  // The extended control handed out is the container's own IDispatch, with a reference that the
  // caller releases.
  EXPECT_EQ(static_cast<IDispatch *>(&container), out);
  EXPECT_EQ(2, container.Count());
  out->Release();
}

TEST_F(ContainerSites, FixedAnswersOfTheSiteMethods) {
  IOleClientSite *client = &container;
  IOleInPlaceSite *inPlace = &container;
  IOleInPlaceFrame *frame = &container;
  IOleControlSite *controlSite = &container;
  IDocHostUIHandler *handler = &container;
  MSG message{};
  IMoniker *moniker = nullptr;
  IOleContainer *oleContainer = nullptr;
  IDispatch *external = nullptr;
  // Each call runs while the array is built, in the listed order, and the loop below only
  // compares. The names make a failure point to its row.
  const struct {
    const char *name;
    HRESULT expected;
    HRESULT actual;
  } rows[] = {
      {"SaveObject", E_NOTIMPL, client->SaveObject()},
      {"GetMoniker", E_NOTIMPL, client->GetMoniker(0, 0, &moniker)},
      {"GetContainer", E_NOINTERFACE, client->GetContainer(&oleContainer)},
      {"ShowObject", S_OK, client->ShowObject()},
      {"OnShowWindow", S_OK, client->OnShowWindow(TRUE)},
      {"CanInPlaceActivate", S_OK, inPlace->CanInPlaceActivate()},
      {"OnUIDeactivate", E_NOTIMPL, inPlace->OnUIDeactivate(FALSE)},
      {"OnInPlaceDeactivate", S_OK, inPlace->OnInPlaceDeactivate()},
      {"OnPosRectChange", S_OK, inPlace->OnPosRectChange(nullptr)},
      {"SetStatusText", S_OK, frame->SetStatusText(L"x")},
      {"frame EnableModeless", E_NOTIMPL, frame->EnableModeless(TRUE)},
      {"handler EnableModeless", E_NOTIMPL, handler->EnableModeless(TRUE)},
      {"frame TranslateAccelerator", S_OK, frame->TranslateAccelerator(&message, 0)},
      {"control site TranslateAccelerator", S_FALSE, controlSite->TranslateAccelerator(&message, 0)},
      {"handler TranslateAccelerator", E_NOTIMPL, handler->TranslateAccelerator(&message, nullptr, 0)},
      {"ShowContextMenu", E_NOTIMPL, handler->ShowContextMenu(0, nullptr, nullptr, nullptr)},
      {"GetExternal", E_NOTIMPL, handler->GetExternal(&external)},
  };
  for (const auto &row : rows) EXPECT_EQ(row.expected, row.actual) << row.name;
  // Methods that decline must still null their out pointers.
  EXPECT_EQ(nullptr, moniker);
  EXPECT_EQ(nullptr, oleContainer);
  EXPECT_EQ(nullptr, external);
  // None of the fixed answers may add or drop a reference.
  EXPECT_EQ(1, container.Count());
}

TEST_F(ContainerSites, EveryOperationIsHarmlessWithoutAControl) {
  HostWindow host(200, 100);
  container.SetHostWindow(host.window);
  container.SetLocation(10, 20, 300, 200);
  RECT stored = container.ObjectRect();
  // SetLocation takes left, top, width and height: 10+300 gives right 310, and 20+200 gives bottom
  // 220.
  RECT expected{10, 20, 310, 220};
  EXPECT_TRUE(EqualRect(&expected, &stored)) << "the rectangle is stored even without a control";
  // A negative width is stored as it is: 5 + (-20) gives right -15.
  container.SetLocation(5, 5, -20, 0);
  stored = container.ObjectRect();
  EXPECT_EQ(-15, stored.right) << "nothing is clamped";

  container.SetVisible(true);
  container.SetVisible(false);
  container.SetFocus(true);
  container.SetFocus(false);
  MSG key{};
  key.hwnd = host.window;
  key.message = WM_KEYDOWN;
  key.wParam = VK_TAB;
  // Tab is offered to the control, and with no control the key is reported as not handled.
  EXPECT_FALSE(container.TranslateKey(&key));
  EXPECT_EQ(nullptr, container.GetBrowserWindow());
  EXPECT_EQ(nullptr, container.GetUnknown());
  EXPECT_EQ(nullptr, container.GetDispatch());
  EXPECT_EQ(nullptr, container.GetWebBrowser2());
  container.FitToWindowRect(host.window);
  // Destroying and closing twice in a row checks that repeated teardown without a control does
  // nothing harmful and leaves the count at 1.
  container.DestroyControl();
  container.CloseBrowser();
  container.DestroyControl();
  container.CloseBrowser();
  EXPECT_EQ(1, container.Count());
}

}  // namespace

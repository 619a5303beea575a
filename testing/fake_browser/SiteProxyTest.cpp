// The test bed's site proxy: Wine's own browser control and the fake send a
// request for a named host to the proxy port in the prefix's settings, in
// absolute form, so a site stub there serves the shipped binaries' real site
// addresses; loopback addresses still go direct.
#include <windows.h>

#include <exdisp.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeBrowserApi.h"
#include "Pump.h"
#include "SiteStub.h"
#include "TestSite.h"

namespace {

using testing_support::PumpUntil;

const CLSID kBrowserClsid = {0x8856F961, 0x340A, 0x11D0, {0xA9, 0x6B, 0x00, 0xC0, 0x4F, 0xD7, 0x05, 0xA2}};
constexpr LONG kInPlaceActivate = -5;

struct Control {
  const char *name;
  bool fake;
};
// PrintTo lets gtest show a parameter by its name in test output and failure messages instead of
// dumping the struct's bytes.
void PrintTo(const Control &control, std::ostream *out) { *out << control.name; }

// Each test runs once per Control. With fake false, CoCreateInstance gets whatever the prefix
// registers for kBrowserClsid. With fake true, the fake DLL's class factory is first registered
// for this process, so creation goes to it.
class SiteProxy : public testing::TestWithParam<Control> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    if (GetParam().fake) {
      ASSERT_EQ(DllGetClassObjectOfFake(), S_OK);
      ASSERT_EQ(CoRegisterClassObject(kBrowserClsid, factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                                      &registration),
                S_OK);
      FakeBrowser_SetOptions(0);
    }
    // Counting the fake's live objects around the creation tells which control answered: the count
    // changes only if the fake made the object, so a registration that did not take fails here.
    int before = FakeBrowser_LiveObjects();
    ASSERT_EQ(CoCreateInstance(kBrowserClsid, nullptr, CLSCTX_INPROC_SERVER, IID_IWebBrowser2,
                               reinterpret_cast<void **>(&browser)),
              S_OK);
    ASSERT_EQ(FakeBrowser_LiveObjects() != before, GetParam().fake) << "not the control asked for";
    // The popup host window is not shown; it gives the site a window and a 400 by 300 client area
    // to report in GetWindowContext.
    window = CreateWindowExW(0, L"STATIC", L"host", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
    site = new TestSite(window);
    browser->QueryInterface(IID_IOleObject, reinterpret_cast<void **>(&ole));
    ASSERT_NE(ole, nullptr);
    ole->SetClientSite(site);
    const RECT rect = {0, 0, 400, 300};
    // In-place activation with the site gives the control its window inside the host before any
    // test navigates.
    ole->DoVerb(kInPlaceActivate, nullptr, site, 0, window, &rect);
  }

  // Undoes SetUp in reverse: the control is stopped, closed and cut from the site before release.
  // The 200 ms pump uses a predicate that is never true, so it runs its whole time and lets posted
  // work finish while the site still exists. Only then are the site and window destroyed and the
  // factory revoked, ahead of OleUninitialize.
  void TearDown() override {
    if (browser) browser->Stop();
    if (ole) {
      ole->Close(OLECLOSE_NOSAVE);
      ole->SetClientSite(nullptr);
      ole->Release();
    }
    if (browser) {
      browser->Quit();
      browser->Release();
    }
    PumpUntil([] { return false; }, 200);
    delete site;
    if (window) DestroyWindow(window);
    if (registration) CoRevokeClassObject(registration);
    if (factory) factory->Release();
    OleUninitialize();
  }

  // Looks up DllGetClassObject in the already loaded fake_browser.dll rather than through the
  // registry; a missing module or export gives E_FAIL. The cast through void (*)() avoids a direct
  // cast between unrelated function pointer types.
  HRESULT DllGetClassObjectOfFake() {
    using GetClassObject = HRESULT(WINAPI *)(REFCLSID, REFIID, void **);
    auto get = reinterpret_cast<GetClassObject>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleA("fake_browser.dll"), "DllGetClassObject")));
    return get ? get(kBrowserClsid, IID_IClassFactory, reinterpret_cast<void **>(&factory)) : E_FAIL;
  }

  void Navigate(const std::string &address) {
    // Widening byte by byte suffices for the ASCII addresses these tests pass.
    std::wstring wide(address.begin(), address.end());
    BSTR url = SysAllocString(wide.c_str());
    browser->Navigate(url, nullptr, nullptr, nullptr, nullptr);
    SysFreeString(url);
  }

  IWebBrowser2 *browser = nullptr;
  IOleObject *ole = nullptr;
  HWND window = nullptr;
  TestSite *site = nullptr;
  IClassFactory *factory = nullptr;
  DWORD registration = 0;
};

// The control must send the whole absolute URL to the proxy with the default port spelled out as
// :80, and the %20 escape must arrive unchanged. Addresses() strips that :80 again, so it equals
// the navigated address.
TEST_P(SiteProxy, ANamedHostIsAskedOfTheProxyInAbsoluteForm) {
  SiteStub proxy;
  ASSERT_TRUE(proxy.StartAsSiteProxy()) << "no site proxy port in the environment, or it is taken";
  Navigate("http://lyrics.example/winamp.php?player=wmp&t=a%20b");
  // Waits up to 20000 ms for the first request line to be recorded.
  ASSERT_TRUE(PumpUntil([&] { return !proxy.Requests().empty(); }, 20000));
  EXPECT_EQ(proxy.Requests(),
            std::vector<std::string>{"GET http://lyrics.example:80/winamp.php?player=wmp&t=a%20b HTTP/1.1"});
  EXPECT_EQ(proxy.Addresses(), std::vector<std::string>{"http://lyrics.example/winamp.php?player=wmp&t=a%20b"});
}

// Both stubs run at once: a loopback address must reach the direct stub in origin form, "GET
// /direct", and leave the proxy with no request.
TEST_P(SiteProxy, LoopbackAddressesBypassIt) {
  SiteStub proxy, direct;
  ASSERT_TRUE(proxy.StartAsSiteProxy());
  ASSERT_TRUE(direct.Start(0));
  Navigate("http://127.0.0.1:" + std::to_string(direct.Port()) + "/direct");
  ASSERT_TRUE(PumpUntil([&] { return !direct.Requests().empty(); }, 20000));
  EXPECT_EQ(direct.Requests(), std::vector<std::string>{"GET /direct HTTP/1.1"});
  EXPECT_TRUE(proxy.Requests().empty());
}

// The name generator makes the instantiated test names end in /wine and /fake.
INSTANTIATE_TEST_SUITE_P(Controls, SiteProxy, testing::Values(Control{"wine", false}, Control{"fake", true}),
                         [](const testing::TestParamInfo<Control> &info) { return std::string(info.param.name); });

}  // namespace

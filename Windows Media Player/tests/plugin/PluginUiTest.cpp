// The plug-in's UI interface as the player calls it: every answer it gives,
// and the window it makes in the player's pane.
#include <functional>

#include <exdisp.h>

#include "PlayerHost.h"
#include "PluginFixture.h"

namespace plugin_test {
namespace {

// A failure no system call gives, so that only handing it on can produce it.
constexpr HRESULT kCoreOwnFailure = static_cast<HRESULT>(0x8004A0C1);

// How far the plug-in has gone before a row's call: untouched, with its window made, or with the
// window made and destroyed.
enum class Before { Nothing, Create, CreateAndDestroy };

// what labels the trace, call receives the pane, the plug-in and a core without media, and
// expected is the HRESULT the call must return.
struct Row {
  const char *what;
  Before before;
  std::function<HRESULT(HWND pane, PluginUi *, PlayerCore *)> call;
  HRESULT expected;
};

// Only hwnd, message and wParam are set; lParam, time and point stay zero.
MSG KeyMessage(HWND window, UINT message, WPARAM key) {
  MSG msg = {};
  msg.hwnd = window;
  msg.message = message;
  msg.wParam = key;
  return msg;
}

class PluginAnswers : public PluginTest {
 protected:
  // Each row gets a fresh plug-in and core, so no row's state reaches the next. The call itself
  // decides whether to subscribe. Finish and the core's Release to 0 then check that every
  // reference to the core was returned, even after a SetCore that failed partway.
  HRESULT Run(const Row &row) {
    PluginUi *plugin = NewPlugin();
    // NewPlugin has already recorded the failure, and no row expects E_FAIL, so that row fails
    // too.
    if (!plugin) return E_FAIL;
    PlayerCore *core = NewCoreWithoutMedia();
    HWND window = nullptr;
    if (row.before != Before::Nothing) {
      EXPECT_EQ(plugin->Create(pane.Handle(), &window), S_OK);
    }
    if (row.before == Before::CreateAndDestroy) {
      EXPECT_EQ(plugin->Destroy(), S_OK);
    }
    HRESULT hr = row.call(pane.Handle(), plugin, core);
    Finish(plugin);
    EXPECT_EQ(core->Release(), 0u) << "the plug-in gave back every reference to the core";
    return hr;
  }
};

TEST_F(PluginAnswers, EveryResultCode) {
  // A space key-down addressed to the pane, used by the TranslateAccelerator rows.
  auto key = [](HWND pane) { return KeyMessage(pane, WM_KEYDOWN, VK_SPACE); };
  const Row rows[] = {
      {"SetCore(null) on a new object", Before::Nothing, [](HWND, PluginUi *p, PlayerCore *) {
         return p->SetCore(nullptr);
       }, S_OK},
      {"SetCore with a connectable core", Before::Nothing, [](HWND, PluginUi *p, PlayerCore *c) {
         return p->SetCore(c);
       }, S_OK},
      {"SetCore: no connection point container", Before::Nothing, [](HWND, PluginUi *p, PlayerCore *c) {
         // kCoreOwnFailure comes back only if the plug-in hands on the container's failure instead
         // of its own code.
         c->containerResult = kCoreOwnFailure;
         return p->SetCore(c);
       }, kCoreOwnFailure},
      {"SetCore: no connection point for the events", Before::Nothing, [](HWND, PluginUi *p, PlayerCore *c) {
         // The failure from looking up the events' connection point is handed on unchanged as
         // well.
         c->findResult = CONNECT_E_NOCONNECTION;
         return p->SetCore(c);
       }, CONNECT_E_NOCONNECTION},
      {"SetCore: Advise fails", Before::Nothing, [](HWND, PluginUi *p, PlayerCore *c) {
         c->Point().adviseResult = kCoreOwnFailure;
         return p->SetCore(c);
       }, kCoreOwnFailure},
      {"SetCore: Advise succeeds with cookie 0", Before::Nothing, [](HWND, PluginUi *p, PlayerCore *c) {
         // A zero cookie is still a success; Finish then unsubscribes with it.
         c->Point().adviseCookie = 0;
         return p->SetCore(c);
       }, S_OK},
      {"Create without a place for the handle", Before::Nothing, [](HWND pane, PluginUi *p, PlayerCore *) {
         // A null out pointer gives E_UNEXPECTED, and the pane must be left without a child
         // window.
         HRESULT hr = p->Create(pane, nullptr);
         EXPECT_EQ(GetWindow(pane, GW_CHILD), nullptr) << "no window made";
         return hr;
       }, E_UNEXPECTED},
      {"Create in the pane", Before::Nothing, [](HWND pane, PluginUi *p, PlayerCore *) {
         HWND window = nullptr;
         return p->Create(pane, &window);
       }, S_OK},
      {"Create without a parent window", Before::Nothing, [](HWND, PluginUi *p, PlayerCore *) {
         // The handle is preset to 1, so the check below shows that Create wrote null while still
         // answering S_OK.
         HWND window = reinterpret_cast<HWND>(1);
         HRESULT hr = p->Create(nullptr, &window);
         EXPECT_EQ(window, nullptr) << "no child window without a parent";
         return hr;
       }, S_OK},
      {"Destroy before Create", Before::Nothing, [](HWND, PluginUi *p, PlayerCore *) {
         // Without a live window, Destroy answers E_UNEXPECTED, both before Create and after a
         // first Destroy.
         return p->Destroy();
       }, E_UNEXPECTED},
      {"Destroy after Create", Before::Create, [](HWND, PluginUi *p, PlayerCore *) {
         return p->Destroy();
       }, S_OK},
      {"Destroy a second time", Before::CreateAndDestroy, [](HWND, PluginUi *p, PlayerCore *) {
         return p->Destroy();
       }, E_UNEXPECTED},
      {"DisplayPropertyPage", Before::Nothing, [](HWND pane, PluginUi *p, PlayerCore *) {
         return p->DisplayPropertyPage(pane);
       }, S_OK},
      {"DisplayPropertyPage without a parent", Before::Nothing, [](HWND, PluginUi *p, PlayerCore *) {
         // DisplayPropertyPage answers S_OK even when it has no parent.
         return p->DisplayPropertyPage(nullptr);
       }, S_OK},
      {"GetProperty DefaultWidth", Before::Nothing, [](HWND, PluginUi *p, PlayerCore *) {
         VARIANT v;
         VariantInit(&v);
         return p->GetProperty(L"DefaultWidth", &v);
       }, S_OK},
      {"GetProperty defaultheight", Before::Nothing, [](HWND, PluginUi *p, PlayerCore *) {
         VARIANT v;
         VariantInit(&v);
         // A lower-case name is accepted too, so names are matched without regard to case.
         return p->GetProperty(L"defaultheight", &v);
       }, S_OK},
      {"GetProperty DefaultWidth without a VARIANT", Before::Nothing, [](HWND, PluginUi *p, PlayerCore *) {
         // A null VARIANT is rejected with E_POINTER only for a known name; unknown names answer
         // E_NOTIMPL.
         return p->GetProperty(L"DefaultWidth", nullptr);
       }, E_POINTER},
      {"GetProperty Width", Before::Nothing, [](HWND, PluginUi *p, PlayerCore *) {
         VARIANT v;
         VariantInit(&v);
         return p->GetProperty(L"Width", &v);
       }, E_NOTIMPL},
      {"GetProperty of an empty name", Before::Nothing, [](HWND, PluginUi *p, PlayerCore *) {
         VARIANT v;
         VariantInit(&v);
         return p->GetProperty(L"", &v);
       }, E_NOTIMPL},
      {"GetProperty without a name", Before::Nothing, [](HWND, PluginUi *p, PlayerCore *) {
         VARIANT v;
         VariantInit(&v);
         // A null name answers like any other unknown name.
         return p->GetProperty(nullptr, &v);
       }, E_NOTIMPL},
      {"SetProperty DefaultWidth", Before::Nothing, [](HWND, PluginUi *p, PlayerCore *) {
         VARIANT v;
         VariantInit(&v);
         v.vt = VT_I4;
         v.lVal = 200;
         // SetProperty answers E_NOTIMPL even for the name that GetProperty serves.
         return p->SetProperty(L"DefaultWidth", &v);
       }, E_NOTIMPL},
      {"SetProperty without name or value", Before::Nothing, [](HWND, PluginUi *p, PlayerCore *) {
         return p->SetProperty(nullptr, nullptr);
       }, E_NOTIMPL},
      {"TranslateAccelerator(null) before Create", Before::Nothing, [](HWND, PluginUi *p, PlayerCore *) {
         // Before Create, E_UNEXPECTED comes even for a null message; with a window, null gives
         // E_POINTER, so the window is checked first.
         return p->TranslateAccelerator(nullptr);
       }, E_UNEXPECTED},
      {"TranslateAccelerator of a key before Create", Before::Nothing, [key](HWND pane, PluginUi *p, PlayerCore *) {
         MSG msg = key(pane);
         return p->TranslateAccelerator(&msg);
       }, E_UNEXPECTED},
      {"TranslateAccelerator(null) with the window", Before::Create, [](HWND, PluginUi *p, PlayerCore *) {
         return p->TranslateAccelerator(nullptr);
       }, E_POINTER},
      {"TranslateAccelerator of a key with the window", Before::Create, [key](HWND pane, PluginUi *p, PlayerCore *) {
         MSG msg = key(pane);
         // S_FALSE means the key was not taken.
         return p->TranslateAccelerator(&msg);
       }, S_FALSE},
      {"TranslateAccelerator of a key after Destroy", Before::CreateAndDestroy, [key](HWND pane, PluginUi *p, PlayerCore *) {
         MSG msg = key(pane);
         return p->TranslateAccelerator(&msg);
       }, E_UNEXPECTED},
      {"QueryInterface for IDispatch", Before::Nothing, [](HWND, PluginUi *p, PlayerCore *) {
         // Preset to a non-null value so that the check sees QueryInterface clear it on
         // E_NOINTERFACE.
         void *result = reinterpret_cast<void *>(1);
         HRESULT hr = p->QueryInterface(IID_IDispatch, &result);
         EXPECT_EQ(result, nullptr);
         return hr;
       }, E_NOINTERFACE},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(Run(row), row.expected);
  }
}

TEST_F(PluginAnswers, DefaultSizeIsAHundredWrittenOverWhatTheVariantHeld) {
  PluginUi *plugin = NewPlugin();
  ASSERT_NE(plugin, nullptr);
  for (const wchar_t *name : {L"DefaultWidth", L"DEFAULTHEIGHT"}) {
    VARIANT value;
    // The VARIANT starts as VT_I2 holding 7 and must come back as VT_I4 holding 100, with its old
    // type and value overwritten.
    value.vt = VT_I2;
    value.iVal = 7;
    ASSERT_EQ(plugin->GetProperty(name, &value), S_OK);
    EXPECT_EQ(value.vt, VT_I4);
    EXPECT_EQ(value.lVal, 100);
  }
  // Any other name leaves the VARIANT as it was.
  VARIANT untouched;
  untouched.vt = VT_BSTR;
  untouched.bstrVal = SysAllocString(L"kept");
  BSTR text = untouched.bstrVal;
  // A name that only begins with DefaultWidth is not matched.
  EXPECT_EQ(plugin->GetProperty(L"DefaultWidthX", &untouched), E_NOTIMPL);
  EXPECT_EQ(untouched.vt, VT_BSTR);
  EXPECT_EQ(untouched.bstrVal, text);
  // Frees "kept", which the plug-in left in place.
  VariantClear(&untouched);
  Finish(plugin);
}

// The player's own keys stay the player's: no key is taken, and none is
// handed on to the browser, even a browser that would take it.
TEST_F(PluginAnswers, PlayerKeysAreNotSwallowed) {
  // FB_ACCEPT_KEYS makes the fake browser willing to take keys, so an empty browser log below
  // shows the plug-in never forwards any.
  fake_browser::SetOptions(FB_NO_FETCH | FB_ACCEPT_KEYS);
  PluginUi *plugin = NewPlugin();
  ASSERT_NE(plugin, nullptr);
  HWND window = CreateWindowIn(plugin);
  // The browser's window is a child of the plug-in's window; most keys are aimed at it.
  HWND browserWindow = GetWindow(window, GW_CHILD);
  const MSG keys[] = {
      KeyMessage(window, WM_KEYDOWN, VK_SPACE),       KeyMessage(browserWindow, WM_KEYDOWN, 'P'),
      KeyMessage(browserWindow, WM_KEYDOWN, VK_TAB),  KeyMessage(browserWindow, WM_SYSKEYDOWN, VK_F4),
      KeyMessage(browserWindow, WM_KEYDOWN, VK_MEDIA_PLAY_PAUSE), KeyMessage(browserWindow, WM_CHAR, 'x'),
      KeyMessage(window, WM_KEYUP, VK_RETURN),
  };
  for (MSG key : keys) {
    SCOPED_TRACE(key.message);
    SCOPED_TRACE(key.wParam);
    // Every key is answered S_FALSE, whichever window it targets and whether it is a key-down,
    // system key, character or key-up.
    EXPECT_EQ(plugin->TranslateAccelerator(&key), S_FALSE);
  }
  EXPECT_TRUE(fake_browser::LinesWith("TranslateAccelerator").empty());
  Finish(plugin);
}

TEST_F(PluginAnswers, IdentityIsTheEventInterface) {
  PluginUi *plugin = NewPlugin();
  ASSERT_NE(plugin, nullptr);
  IUnknown *identity = nullptr;
  ASSERT_EQ(plugin->QueryInterface(IID_IUnknown, reinterpret_cast<void **>(&identity)), S_OK);
  IWMPEvents *events = wmp_host::EventsOf(plugin);
  ASSERT_NE(events, nullptr);
  // COM identity compares IUnknown pointers, so the event interface must be the very pointer
  // QueryInterface returns for IUnknown.
  EXPECT_EQ(static_cast<void *>(identity), static_cast<void *>(events));
  // Both extra references are released before Finish, so its Release can be the last one.
  events->Release();
  identity->Release();
  Finish(plugin);
}

// The window as the player sees it: the pane's only child, of the hosting
// class, with the style asked for, no title, over the whole client area; the
// page of the current media item shown once.
TEST_F(PluginAnswers, CreateFillsThePaneAndShowsTheCurrentItemOnce) {
  PlayerCore *core = NewCore(PlainItem());
  PluginUi *plugin = Subscribed(core);
  ASSERT_NE(plugin, nullptr);
  HWND window = CreateWindowIn(plugin);
  ASSERT_TRUE(IsWindow(window));

  EXPECT_EQ(pane.Children("AtlAxWin100"), std::vector<HWND>{window});
  EXPECT_EQ(GetParent(window), pane.Handle());
  // 0x40000000 | 0x10000000 | 0x02000000 = 0x52000000.
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)), 0x52000000u)
      << "WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN";
  EXPECT_EQ(GetWindowLongW(window, GWL_EXSTYLE), 0);
  EXPECT_EQ(GetWindowTextLengthW(window), 0);
  EXPECT_EQ(GetWindowLongPtrW(window, GWLP_ID), 0);
  // The window belongs to the plug-in's module, the one that must stay loaded while the window
  // lives.
  EXPECT_EQ(reinterpret_cast<HMODULE>(GetWindowLongPtrW(window, GWLP_HINSTANCE)), wmp_host::LoadedPlugin());
  EXPECT_TRUE(IsWindowVisible(window));
  RECT client, placed;
  GetClientRect(pane.Handle(), &client);
  GetWindowRect(window, &placed);
  // Converts the window's screen rectangle into pane client coordinates, so it can be compared
  // with the client rectangle.
  MapWindowPoints(nullptr, pane.Handle(), reinterpret_cast<POINT *>(&placed), 2);
  EXPECT_TRUE(EqualRect(&client, &placed)) << placed.left << "," << placed.top << "," << placed.right << ","
                                           << placed.bottom;
  EXPECT_EQ(fake_browser::LiveObjects(), 1);
  EXPECT_EQ(fake_browser::LinesWith("DoVerb -5").size(), 1u) << "activated in place in the window";

  EXPECT_EQ(Navigations(), std::vector<std::string>{PlainItemPage()});
  // The fake logs "flags=empty" when Navigate gets no flags.
  EXPECT_EQ(fake_browser::LinesWith("IWebBrowser2::Navigate ").at(0), "IWebBrowser2::Navigate " + PlainItemPage() +
                                                                           " flags=empty")
      << "no flags";

  EXPECT_EQ(plugin->Destroy(), S_OK);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_TRUE(pane.Children("AtlAxWin100").empty());
  Finish(plugin);
  EXPECT_EQ(core->Release(), 0u);
  EXPECT_EQ(fake_browser::LiveObjects(), 0);
  // Once the plug-in is gone, no fake browser remains and none still holds a reference on its
  // site.
  EXPECT_EQ(fake_browser::HeldSiteReferences(), 0);
}

TEST_F(PluginAnswers, CreateShowsThePageOnlyWithACoreAndABrowser) {
  struct Case {
    const char *what;
    bool core;
    bool media;
    unsigned browserOptions;
    std::vector<std::string> pages;
  };
  // With no core, nothing is shown. A core without an item gives the home page. A control that
  // lacks IWebBrowser2 or automation gives no navigation at all.
  const Case cases[] = {
      {"no core", false, true, FB_NO_FETCH, {}},
      {"a core without a current item", true, false, FB_NO_FETCH, {HomePage(kDefaultVersion)}},
      {"a control without IWebBrowser2", true, true, FB_NO_FETCH | FB_ONLY_WEBBROWSER, {}},
      {"a control without automation", true, true, FB_NO_FETCH | FB_NO_WEBBROWSER, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Set before NewPlugin so that the browser made in Create has this case's interfaces.
    fake_browser::SetOptions(c.browserOptions);
    fake_browser::ClearLog();
    // A core is made even for the "no core" case, so its release to 0 shows that an unused core is
    // left untouched.
    PlayerCore *core = c.media ? NewCore(PlainItem()) : NewCoreWithoutMedia();
    PluginUi *plugin = NewPlugin();
    ASSERT_NE(plugin, nullptr);
    if (c.core) {
      EXPECT_EQ(plugin->SetCore(core), S_OK);
    }
    HWND window = CreateWindowIn(plugin);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ(Navigations(), c.pages);
    // Any line with "Navigate" counts, so no other navigation call can slip past the address list.
    EXPECT_EQ(fake_browser::LinesWith("Navigate").size(), c.pages.size());
    Finish(plugin);
    // Finish must take the window down with the object.
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(core->Release(), 0u);
  }
}

}  // namespace
}  // namespace plugin_test

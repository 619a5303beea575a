// The control-host window classes in process: a stand-in control hosted in a
// child window, in the order controls expect; resizing; teardown when the
// window goes; the classes belonging to the module alone. One test hosts
// Wine's own browser control.
#include <gtest/gtest.h>

#include <windows.h>
#include <exdisp.h>
#include <ole2.h>

#include <memory>
#include <string>
#include <vector>

#include "AddressSpace.h"
#include "Pump.h"
#include "StandInControl.h"
#include "TestModule.h"
#include "atl/AxHost.h"
#include "atl/AxWinClasses.h"
#include "atl/AxWindow.h"
#include "atl/ComPtr.h"

namespace {

using Lines = std::vector<std::string>;

const wchar_t kBrowserClsid[] = L"{8856F961-340A-11D0-A96B-00C04FD705A2}";

class HostWindow : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(OleInitialize(nullptr), S_OK);
    ASSERT_TRUE(AtlAxWinInit());
    parent = CreateWindowExW(0, L"STATIC", L"parent", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 10, 10, 500, 400,
                             nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(parent, nullptr);
    locksBefore = TestModule().GetLockCount();
    standin::ClearLog();
  }
  void TearDown() override {
    if (parent) DestroyWindow(parent);
    OleUninitialize();
  }

  // A child host window over (0, 2)-(397, 299) of the parent.
  HWND MakeHost(CAxWindow &window, const char *name = "") {
    RECT position = {0, 2, 397, 299};
    return window.Create(parent, position, name, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN);
  }

  static std::string ClassOf(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
  }

  HWND parent = nullptr;
  LONG locksBefore = 0;
};

TEST_F(HostWindow, HostsAControlInPlaceInAChildWindow) {
  standin::Registration registration;
  ASSERT_TRUE(registration.Ok());
  CAxWindow window;
  ASSERT_NE(MakeHost(window), nullptr);
  EXPECT_EQ(ClassOf(window.m_hWnd), "AtlAxWin100");
  EXPECT_EQ(GetParent(window.m_hWnd), parent);

  ComPtr<IUnknown> control;
  ASSERT_EQ(window.CreateControlEx(standin::kClsidText, nullptr, nullptr, control.Receive()), S_OK);
  ASSERT_TRUE(control);
  EXPECT_EQ(standin::Log(), (Lines{"CreateInstance", "object created", "GetMiscStatus", "InitNew",
                                   "SetClientSite site", "DoVerb -5 rect=0,0,397,297",
                                   "site CanInPlaceActivate 0x00000000", "site OnInPlaceActivate 0x00000000",
                                   "site GetWindow 0x00000000 (the verb's parent)",
                                   "site GetWindowContext 0x00000000 position=0,0,397,297 clip=0,0,397,297 frame"}));
  HWND controlWindow = standin::LastControlWindow();
  ASSERT_NE(controlWindow, nullptr);
  EXPECT_EQ(GetParent(controlWindow), window.m_hWnd);
  EXPECT_TRUE(GetWindowLongW(controlWindow, GWL_STYLE) & WS_VISIBLE);

  ComPtr<IUnknown> answered;
  ASSERT_EQ(window.QueryControl(IID_IUnknown, answered.ReceiveVoid()), S_OK);
  EXPECT_EQ(answered.Get(), control.Get()) << "WM_ATLGETCONTROL gives the hosted control";
  EXPECT_GT(TestModule().GetLockCount(), locksBefore) << "the host object keeps the module";
}

// A control that wants its site before it is initialised gets it first; a
// stream initialises it instead of InitNew.
TEST_F(HostWindow, SiteFirstWhenAskedAndAStreamInsteadOfInitNew) {
  standin::Options options;
  options.miscStatus = OLEMISC_SETCLIENTSITEFIRST;
  standin::Registration registration(options);
  CAxWindow window;
  ASSERT_NE(MakeHost(window), nullptr);
  ComPtr<IStream> stream;
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, stream.Receive()), S_OK);
  stream->Write("saved state", 11, nullptr);
  LARGE_INTEGER start = {};
  stream->Seek(start, STREAM_SEEK_SET, nullptr);

  ASSERT_EQ(window.CreateControlEx(standin::kClsidText, stream), S_OK);
  Lines log = standin::Log();
  ASSERT_GE(log.size(), 6u);
  EXPECT_EQ(Lines(log.begin(), log.begin() + 6),
            (Lines{"CreateInstance", "object created", "GetMiscStatus", "SetClientSite site", "Load saved state",
                   "DoVerb -5 rect=0,0,397,297"}));
}

TEST_F(HostWindow, TheControlFollowsTheWindowsSize) {
  standin::Registration registration;
  CAxWindow window;
  ASSERT_NE(MakeHost(window), nullptr);
  ASSERT_EQ(window.CreateControlEx(standin::kClsidText), S_OK);
  standin::ClearLog();
  MoveWindow(window.m_hWnd, 5, 5, 200, 100, TRUE);
  EXPECT_EQ(standin::Log(), (Lines{"SetObjectRects 0,0,200,100 0,0,200,100"}));
  RECT area;
  GetClientRect(standin::LastControlWindow(), &area);
  EXPECT_EQ(area.right, 200);
  EXPECT_EQ(area.bottom, 100);
}

// Destroying the window takes the control down and gives every reference
// back: the control's on the site, the window's on the host, the host's on
// the control and its lock on the module.
TEST_F(HostWindow, DestroyingTheWindowTakesTheControlDown) {
  standin::Registration registration;
  {
    CAxWindow window;
    ASSERT_NE(MakeHost(window), nullptr);
    ASSERT_EQ(window.CreateControlEx(standin::kClsidText), S_OK);
    standin::ClearLog();
    EXPECT_TRUE(window.DestroyWindow());
    EXPECT_EQ(window.m_hWnd, nullptr);
  }
  EXPECT_EQ(standin::Log(), (Lines{"InPlaceDeactivate", "site OnInPlaceDeactivate 0x00000000", "Close 1",
                                   "SetClientSite null", "object destroyed"}));
  EXPECT_EQ(standin::HeldSiteReferences(), 0);
  EXPECT_EQ(standin::LiveObjects(), 0);
  EXPECT_EQ(TestModule().GetLockCount(), locksBefore);
}

TEST_F(HostWindow, ASecondControlReplacesTheFirst) {
  standin::Registration registration;
  CAxWindow window;
  ASSERT_NE(MakeHost(window), nullptr);
  ASSERT_EQ(window.CreateControlEx(standin::kClsidText), S_OK);
  standin::ClearLog();
  ComPtr<IUnknown> container;
  ASSERT_EQ(window.CreateControlEx(standin::kClsidText, nullptr, container.Receive()), S_OK);
  Lines log = standin::Log();
  ASSERT_GE(log.size(), 6u);
  EXPECT_EQ(Lines(log.begin(), log.begin() + 6),
            (Lines{"InPlaceDeactivate", "site OnInPlaceDeactivate 0x00000000", "Close 1", "SetClientSite null",
                   "object destroyed", "CreateInstance"}));
  EXPECT_EQ(standin::LiveObjects(), 1);
  ComPtr<IOleClientSite> site;
  EXPECT_EQ(site.QueryFrom(container), S_OK) << "the container reference is the host's";
}

// The title names the control when the window is made; a name that makes no
// control makes no window.
TEST_F(HostWindow, TheTitleNamesTheControlToCreate) {
  standin::Registration registration;
  std::string name(standin::kClsidText, standin::kClsidText + wcslen(standin::kClsidText));
  CAxWindow window;
  ASSERT_NE(MakeHost(window, name.c_str()), nullptr);
  ComPtr<IOleObject> control;
  EXPECT_EQ(window.QueryControl(IID_IOleObject, control.ReceiveVoid()), S_OK);

  CAxWindow unknown;
  EXPECT_EQ(MakeHost(unknown, "{00000000-0000-0000-0000-0000000000AB}"), nullptr);
  CAxWindow empty;
  ASSERT_NE(MakeHost(empty), nullptr);
  ComPtr<IUnknown> none;
  EXPECT_EQ(empty.QueryControl(IID_IUnknown, none.ReceiveVoid()), E_FAIL);
}

// Once the window manager holds a window's title (when WM_CREATE is about to
// reach the window), no allocation of `size` bytes or more succeeds until the
// hook goes.
class ReserveBeforeCreate {
 public:
  explicit ReserveBeforeCreate(SIZE_T size) {
    ReserveBeforeCreate::size = size;
    hook = SetWindowsHookExW(WH_CALLWNDPROC, Hook, nullptr, GetCurrentThreadId());
  }
  ~ReserveBeforeCreate() {
    if (hook) UnhookWindowsHookEx(hook);
    reserved.reset();
  }
  bool Hooked() const { return hook != nullptr; }
  static bool Reserved() { return reserved != nullptr; }

 private:
  static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
    const CWPSTRUCT *sent = reinterpret_cast<const CWPSTRUCT *>(lParam);
    if (code == HC_ACTION && sent->message == WM_CREATE && !reserved)
      reserved.reset(new testing_support::ReservedAddressSpace(size));
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }
  HHOOK hook;
  static SIZE_T size;
  static std::unique_ptr<testing_support::ReservedAddressSpace> reserved;
};
SIZE_T ReserveBeforeCreate::size = 0;
std::unique_ptr<testing_support::ReservedAddressSpace> ReserveBeforeCreate::reserved;

// A title that cannot be copied for want of memory makes no window, as a
// control that cannot be created does; the window manager that called the
// procedure gets its answer, and the host object goes with the window.
TEST_F(HostWindow, ATitleThatCannotBeCopiedMakesNoWindow) {
  const SIZE_T kLarge = SIZE_T(1) << 20;
  const std::wstring title(kLarge / sizeof(wchar_t), L'x');  // with its NUL, more than kLarge bytes
  HWND window;
  {
    ReserveBeforeCreate reserve(kLarge);
    ASSERT_TRUE(reserve.Hooked());
    window = CreateWindowExW(0, L"AtlAxWin100", title.c_str(), WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, parent,
                             nullptr, TestModule().GetModuleInstance(), nullptr);
    EXPECT_TRUE(reserve.Reserved()) << "the window was never sent WM_CREATE";
  }
  EXPECT_EQ(window, nullptr);
  EXPECT_EQ(TestModule().GetLockCount(), locksBefore);
}

TEST_F(HostWindow, TheLicensingClassCreatesWithTheKey) {
  standin::Registration registration;
  HWND window = CreateWindowExW(0, L"AtlAxWinLic100", standin::kClsidText, WS_CHILD | WS_VISIBLE, 0, 0, 100, 100,
                                parent, nullptr, TestModule().GetModuleInstance(),
                                const_cast<wchar_t *>(L"key-1234"));
  ASSERT_NE(window, nullptr);
  Lines log = standin::Log();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "CreateInstanceLic key-1234");
}

// Another module's class of the same name, even a global one, is never the
// one the module's instance gets.
TEST(HostWindowClasses, BelongToTheModuleAndNoOtherClassIsUsed) {
  HINSTANCE other = GetModuleHandleW(L"ole32.dll");
  WNDCLASSEXW foreign = {};
  foreign.cbSize = sizeof foreign;
  foreign.style = CS_GLOBALCLASS;
  foreign.lpfnWndProc = DefWindowProcW;
  foreign.hInstance = other;
  foreign.lpszClassName = L"AtlAxWin100";
  ASSERT_NE(RegisterClassExW(&foreign), 0);

  ASSERT_TRUE(AtlAxWinInit());
  ASSERT_TRUE(AtlAxWinInit()) << "a second call finds the classes in place";
  HINSTANCE instance = TestModule().GetModuleInstance();
  for (const wchar_t *name : {L"AtlAxWin100", L"AtlAxWinLic100"}) {
    WNDCLASSEXW found = {};
    found.cbSize = sizeof found;
    ASSERT_TRUE(GetClassInfoExW(instance, name, &found));
    EXPECT_EQ(found.style & CS_GLOBALCLASS, 0u);
    EXPECT_NE(found.lpfnWndProc, DefWindowProcW);
  }
  CAxWindow window;
  RECT position = {0, 0, 50, 50};
  ASSERT_NE(window.Create(nullptr, position, "", WS_POPUP), nullptr);
  ComPtr<IAxHostWindow> host;
  EXPECT_EQ(window.QueryHost(__uuidof(IAxHostWindow), host.ReceiveVoid()), S_OK);
  host.Reset();
  window.DestroyWindow();
  UnregisterClassW(L"AtlAxWin100", other);
}

TEST(HostWindowClasses, TheModulesTermUnregistersThem) {
  ASSERT_TRUE(AtlAxWinInit());
  HINSTANCE instance = TestModule().GetModuleInstance();
  WNDCLASSEXW found = {};
  found.cbSize = sizeof found;
  ASSERT_TRUE(GetClassInfoExW(instance, L"AtlAxWinLic100", &found));
  TestModule().Term();
  EXPECT_FALSE(GetClassInfoExW(instance, L"AtlAxWin100", &found));
  EXPECT_FALSE(GetClassInfoExW(instance, L"AtlAxWinLic100", &found));
  TestModule().Init(TestClassTable, instance);
}

// Wine's own browser control, hosted and taken down on this thread.
TEST_F(HostWindow, HostsTheSystemBrowserControl) {
  CAxWindow window;
  ASSERT_NE(MakeHost(window), nullptr);
  ComPtr<IUnknown> control;
  ASSERT_EQ(window.CreateControlEx(kBrowserClsid, nullptr, nullptr, control.Receive()), S_OK);
  ComPtr<IWebBrowser2> browser;
  ASSERT_EQ(browser.QueryFrom(control), S_OK);
  HWND shown = GetWindow(window.m_hWnd, GW_CHILD);
  ASSERT_NE(shown, nullptr) << "the control's window is a child of the host window";
  MoveWindow(window.m_hWnd, 0, 0, 300, 200, TRUE);
  RECT area = {};
  EXPECT_TRUE(testing_support::PumpUntil(
      [&] { return GetWindowRect(shown, &area) && area.right - area.left == 300 && area.bottom - area.top == 200; },
      5000))
      << "the control's window is " << area.right - area.left << " x " << area.bottom - area.top;
  window.DestroyWindow();
  browser.Reset();
  control.Reset();
  // Wine's control may let go of its last references on later messages.
  EXPECT_TRUE(testing_support::PumpUntil([&] { return TestModule().GetLockCount() == locksBefore; }, 5000))
      << TestModule().GetLockCount() << " locks, " << locksBefore << " before";
}

}  // namespace

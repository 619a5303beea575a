// The shipped Corvella0.4.exe beside the stand-in iTunes: start-up, its two
// forms, the ends of its loop and their exit codes, and the command-prompt
// window it closes at start-up.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Companion.h"
#include "Expected.h"
#include "ITunesWindow.h"
#include "Pump.h"
#include "WinePath.h"

namespace {

using expected::Box;

// Generous: a 32-bit program starts in about a second under the emulator,
// more on a busy machine.
constexpr DWORD kStartMs = 60000;
constexpr DWORD kEndMs = 30000;

void ExpectSeeThroughToolWindow(HWND form) {
  ASSERT_TRUE(form);
  EXPECT_EQ(GetWindowLongW(form, GWL_EXSTYLE), expected::kFormExStyle);
  EXPECT_EQ(GetWindowLongW(form, GWL_STYLE) & (WS_POPUP | WS_CAPTION | WS_THICKFRAME), WS_POPUP);
  // See-through where the system's darkest shadow colour shows.
  COLORREF key = 0;
  DWORD flags = 0;
  ASSERT_TRUE(GetLayeredWindowAttributes(form, &key, nullptr, &flags));
  EXPECT_TRUE(flags & LWA_COLORKEY);
  EXPECT_EQ(key, GetSysColor(COLOR_3DDKSHADOW));
}

class CompanionTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(FindWindowW(nullptr, expected::kITunesTitle))
        << "another program's iTunes window is open";
  }
};

using WithoutITunes = CompanionTest;
using BesideITunes = CompanionTest;
using StartingConsole = CompanionTest;

TEST_F(WithoutITunes, EndsAtOnceWithZero) {
  Companion companion;
  ASSERT_TRUE(companion.Start());
  DWORD code = 99;
  ASSERT_TRUE(companion.WaitForExit(kStartMs, code));
  EXPECT_EQ(code, 0u);
}

TEST_F(BesideITunes, ShowsBothFormsAsSeeThroughToolWindowsAndEndsWhenThePanelCloses) {
  // The placement makes the panel 5 pixels shorter than iTunes: here its
  // designed height, so that its column of images is where it was designed
  // to be. (The strip's are seen in the placement tests, once it shows.)
  ITunesWindow itunes({100, 100, 700, 100 + expected::kPanelClient.cy + 5});
  Companion companion;
  ASSERT_TRUE(companion.Start());
  ASSERT_TRUE(companion.WaitForForms(kStartMs));
  const HWND panel = companion.Panel();
  const HWND strip = companion.Strip();
  // The second pass runs wholly after the first had ended: what it keeps is
  // what the loop keeps.
  ASSERT_TRUE(companion.WaitForPasses(itunes.Handle(), 2, kEndMs));
  EXPECT_TRUE(companion.Running());
  ExpectSeeThroughToolWindow(panel);
  ExpectSeeThroughToolWindow(strip);
  EXPECT_EQ(ClientBox(panel), (Box{0, 0, expected::kPanelClient.cx, expected::kPanelClient.cy}));
  // Every pass gives the browser the placed width at the panel's height.
  std::vector<Box> placed(std::begin(expected::kPanelChildren), std::end(expected::kPanelChildren));
  placed.back() = {1, -2, expected::kPlacedBrowserWidth, expected::kPanelClient.cy};
  EXPECT_EQ(ChildBoxes(panel), placed);
  EXPECT_EQ(ScreenBox(strip), (Box{700, 100, 1, 1}));
  // Both belong to the program's one user-interface thread.
  EXPECT_EQ(GetWindowThreadProcessId(panel, nullptr), GetWindowThreadProcessId(strip, nullptr));

  PostMessageW(panel, WM_CLOSE, 0, 0);
  DWORD code = 99;
  ASSERT_TRUE(companion.WaitForExit(kEndMs, code));
  EXPECT_EQ(code, 0u);
}

// No window is titled "iTunes" any more: whenever that happens, the next
// pass's placement is the first to look it up by its title, closes both forms
// and ends with 0. (The loop's own check asks only whether the window that
// its pass found still exists: gone between the two, it ends with 1, below.)
TEST_F(BesideITunes, EndsWithZeroWhenITunesGoes) {
  ITunesWindow itunes;
  Companion companion;
  ASSERT_TRUE(companion.Start());
  ASSERT_TRUE(companion.WaitForForms(kStartMs));
  const HWND panel = companion.Panel();
  const HWND strip = companion.Strip();
  ASSERT_TRUE(companion.WaitForPasses(itunes.Handle(), 1, kEndMs));
  itunes.Retitle(L"iTunes has quit");
  DWORD code = 99;
  ASSERT_TRUE(companion.WaitForExit(kEndMs, code));
  EXPECT_EQ(code, 0u);
  EXPECT_FALSE(IsWindow(panel));
  EXPECT_FALSE(IsWindow(strip));
}

TEST_F(BesideITunes, EndsWithOneWhenITunesGoesBetweenThePlacementAndTheLoopsCheck) {
  // Screen-wide: the first pass narrows it as its placement's last step, and
  // it goes away right then.
  ITunesWindow itunes({0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN) - 30});
  itunes.GoAwayWhenMovedByAnother();
  Companion companion;
  ASSERT_TRUE(companion.Start());
  DWORD code = 99;
  ASSERT_TRUE(companion.WaitForExit(kStartMs, code));
  EXPECT_FALSE(IsWindow(itunes.Handle())) << "the program never moved the window";
  EXPECT_EQ(code, 1u);
}

TEST_F(BesideITunes, StripClosedByTheUserLeavesThePanelRunning) {
  ITunesWindow itunes;
  Companion companion;
  ASSERT_TRUE(companion.Start());
  ASSERT_TRUE(companion.WaitForForms(kStartMs));
  const HWND panel = companion.Panel();
  const HWND strip = companion.Strip();
  // Alt+F4 on the strip.
  PostMessageW(strip, WM_SYSCOMMAND, SC_CLOSE, 0);
  ASSERT_TRUE(testing_support::PumpUntil([&] { return !IsWindow(strip); }, kEndMs));
  // The showing panel is still put back right behind iTunes in every pass.
  ASSERT_TRUE(companion.WaitForPasses(itunes.Handle(), 3, kEndMs));
  EXPECT_TRUE(companion.Running());
  EXPECT_TRUE(IsWindowVisible(panel));
  EXPECT_EQ(GetWindow(itunes.Handle(), GW_HWNDNEXT), panel);

  // Ending closes the strip again, which is gone: no crash.
  itunes.Retitle(L"iTunes has quit");
  DWORD code = 99;
  ASSERT_TRUE(companion.WaitForExit(kEndMs, code));
  EXPECT_EQ(code, 0u);
}

// A window of this test's process titled like the command prompt: what the
// program finds when this process (or its parent) started it.
class ConsoleLookalike {
 public:
  explicit ConsoleLookalike(const RECT &bounds) {
    static const ATOM atom = [] {
      WNDCLASSW windowClass = {};
      windowClass.lpfnWndProc = &ConsoleLookalike::WindowProc;
      windowClass.hInstance = GetModuleHandleW(nullptr);
      windowClass.lpszClassName = L"CorvellaTest.Console";
      return RegisterClassW(&windowClass);
    }();
    (void)atom;
    window = CreateWindowExW(0, L"CorvellaTest.Console", expected::kConsoleTitle,
                             WS_POPUP | WS_VISIBLE, bounds.left, bounds.top,
                             bounds.right - bounds.left, bounds.bottom - bounds.top, nullptr,
                             nullptr, GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~ConsoleLookalike() {
    if (IsWindow(window)) DestroyWindow(window);
  }

  bool closed = false;
  RECT atClose = {};
  std::vector<RECT> sizes;  // every size it was given

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto *self = reinterpret_cast<ConsoleLookalike *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self && message == WM_WINDOWPOSCHANGED) {
      const auto *pos = reinterpret_cast<const WINDOWPOS *>(lParam);
      if (!(pos->flags & SWP_NOSIZE)) self->sizes.push_back({pos->x, pos->y, pos->cx, pos->cy});
    }
    if (self && message == WM_CLOSE) {
      self->closed = true;
      GetWindowRect(window, &self->atClose);
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }

  HWND window = nullptr;
};

// Another process's window with the same title.
class UnrelatedConsole {
 public:
  explicit UnrelatedConsole(const RECT &r) {
    std::wstring line = L"\"" + testing_support::WinePath(TITLED_WINDOW_PATH) + L"\" \"" +
                        expected::kConsoleTitle + L"\" " + std::to_wstring(r.left) + L" " +
                        std::to_wstring(r.top) + L" " + std::to_wstring(r.right - r.left) + L" " +
                        std::to_wstring(r.bottom - r.top);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    if (!CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info)) {
      return;
    }
    testing_support::PumpUntil([this] { return Window() != nullptr; }, kStartMs);
  }
  ~UnrelatedConsole() {
    if (!info.hProcess) return;
    if (HWND window = Window()) PostMessageW(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(info.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(info.hProcess, 1);
    CloseHandle(info.hProcess);
    CloseHandle(info.hThread);
  }

  HWND Window() const {
    HWND found = nullptr;
    for (HWND w = FindWindowExW(nullptr, nullptr, nullptr, expected::kConsoleTitle); w;
         w = FindWindowExW(nullptr, w, nullptr, expected::kConsoleTitle)) {
      DWORD owner = 0;
      GetWindowThreadProcessId(w, &owner);
      if (owner == info.dwProcessId) found = w;
    }
    return found;
  }

 private:
  PROCESS_INFORMATION info = {};
};

void ExpectShrunkThenClosed(const ConsoleLookalike &own, const RECT &bounds) {
  ASSERT_TRUE(testing_support::PumpUntil([&] { return own.closed; }, kEndMs));
  // It kept its place, and was 1 x 1 when the close came.
  EXPECT_EQ(own.atClose.left, bounds.left);
  EXPECT_EQ(own.atClose.top, bounds.top);
  EXPECT_EQ(own.atClose.right - own.atClose.left, 1);
  EXPECT_EQ(own.atClose.bottom - own.atClose.top, 1);
}

void ExpectUntouched(const UnrelatedConsole &other, const RECT &bounds) {
  HWND window = other.Window();
  ASSERT_TRUE(window) << "the other program's window was closed";
  RECT now;
  GetWindowRect(window, &now);
  EXPECT_TRUE(EqualRect(&now, &bounds));
}

TEST_F(StartingConsole, ParentsConsoleIsShrunkAndClosedAnotherProgramsIsLeftAlone) {
  const RECT ownBounds = {500, 300, 900, 600};
  ConsoleLookalike own(ownBounds);
  // Made last, the other program's window is the first one found by title.
  const RECT otherBounds = {40, 40, 440, 340};
  UnrelatedConsole other(otherBounds);
  ASSERT_TRUE(other.Window());

  Companion companion;
  ASSERT_TRUE(companion.Start());
  ExpectShrunkThenClosed(own, ownBounds);
  DWORD code = 99;
  ASSERT_TRUE(companion.WaitForExit(kStartMs, code));
  EXPECT_EQ(code, 0u);
  ExpectUntouched(other, otherBounds);
}

TEST_F(StartingConsole, ConsoleOfTheParentsParentIsClosed) {
  const RECT ownBounds = {500, 300, 900, 600};
  ConsoleLookalike own(ownBounds);
  const RECT otherBounds = {40, 40, 440, 340};
  UnrelatedConsole other(otherBounds);
  ASSERT_TRUE(other.Window());

  // Started by the command interpreter that this test started.
  Companion starter;
  ASSERT_TRUE(starter.Start(L"cmd.exe /c \"" + Companion::ShippedPath() + L"\""));
  ExpectShrunkThenClosed(own, ownBounds);
  DWORD code = 99;
  ASSERT_TRUE(starter.WaitForExit(kStartMs, code));
  ExpectUntouched(other, otherBounds);
}

}  // namespace

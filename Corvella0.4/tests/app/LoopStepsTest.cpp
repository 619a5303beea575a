// The main loop's steps and the start-up's console rule in this test's own
// process, with the recording browser control of the "fake" prefix: what
// they do when the iTunes window is missing or gone, and which process's
// console they take for the one that started the program.
#include <windows.h>
#include <ole2.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CompactMode.h"
#include "Expected.h"
#include "FakeBrowserClient.h"
#include "Form1.h"
#include "LoopSteps.h"
#include "PlainWindow.h"
#include "Pump.h"
#include "StartingConsole.h"
#include "WinePath.h"
#include "forms/Application.h"

namespace {

using Corvella04::CompactMode;
using Corvella04::Form1;

// A window handle that no longer names a window.
HWND GoneWindow() {
  PlainWindow gone(L"gone");
  return gone.Handle();
}

// Whether `back` is anywhere behind `front` in the stacking order.
bool Behind(HWND back, HWND front) {
  for (HWND w = GetWindow(front, GW_HWNDNEXT); w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (w == back) return true;
  }
  return false;
}

RECT ScreenRect(HWND window) {
  RECT r = {};
  GetWindowRect(window, &r);
  return r;
}

// Counts the window-position changes that this thread's windows are asked
// for while it lives.
class WindowPosChanges {
 public:
  WindowPosChanges() {
    count = 0;
    hook = SetWindowsHookExW(WH_CALLWNDPROC, &WindowPosChanges::Hook, nullptr, GetCurrentThreadId());
  }
  ~WindowPosChanges() { UnhookWindowsHookEx(hook); }
  bool Hooked() const { return hook != nullptr; }
  int Count() const { return count; }

 private:
  static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && reinterpret_cast<CWPSTRUCT *>(lParam)->message == WM_WINDOWPOSCHANGING)
      ++count;
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }
  static int count;
  HHOOK hook;
};
int WindowPosChanges::count = 0;

class LoopSteps : public testing::Test {
 protected:
  static void SetUpTestSuite() { OleInitialize(nullptr); }

  void SetUp() override {
    ASSERT_TRUE(fake_browser::Load());
    fake_browser::SetOptions(FB_NO_FETCH);
    cm_.Show();
    f_.Show();
    // Expanded beside a window at (100, 100, 700, 600).
    f_.setLocation(700, 105);
    f_.resize(397, 495);
    cm_.setLocation(700, 100);
    cm_.resize(1, 1);
  }
  void TearDown() override { fake_browser::SetOptions(0); }

  Form1 f_;
  CompactMode cm_;
};

TEST_F(LoopSteps, RestackPutsTheShowingFormRightBehindITunesAndNeverToTheTop) {
  PlainWindow itunes(L"stand-in iTunes");
  PlainWindow above(L"another window");
  ASSERT_TRUE(Behind(f_.Handle(), above.Handle()));

  // No iTunes window (its handle null: the top, to SetWindowPos), or one
  // that has gone: nothing moves.
  for (HWND missing : {HWND(nullptr), GoneWindow()}) {
    verifyIfITunesInFront(missing, f_, cm_);
    EXPECT_TRUE(Behind(f_.Handle(), above.Handle())) << "the panel came to the top";
    EXPECT_TRUE(Behind(cm_.Handle(), above.Handle())) << "the strip came to the top";
  }

  verifyIfITunesInFront(itunes.Handle(), f_, cm_);
  EXPECT_EQ(GetWindow(itunes.Handle(), GW_HWNDNEXT), f_.Handle());

  // Once the strip is closed, the showing panel is still kept there.
  cm_.Close();
  SetWindowPos(above.Handle(), itunes.Handle(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ASSERT_EQ(GetWindow(itunes.Handle(), GW_HWNDNEXT), above.Handle());
  verifyIfITunesInFront(itunes.Handle(), f_, cm_);
  EXPECT_EQ(GetWindow(itunes.Handle(), GW_HWNDNEXT), f_.Handle());
  // Collapsed, the strip would show, and it has gone: nothing to restack.
  f_.resize(1, 1);
  SetWindowPos(above.Handle(), itunes.Handle(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  verifyIfITunesInFront(itunes.Handle(), f_, cm_);
  EXPECT_EQ(GetWindow(itunes.Handle(), GW_HWNDNEXT), above.Handle());
}

// About fifty passes a second: one in which nothing changed asks the window
// system for nothing, and the browser is not given its area again.
TEST_F(LoopSteps, PassInWhichNothingChangedMovesNoWindow) {
  PlainWindow itunes(L"stand-in iTunes", {100, 100, 700, 600});
  bool hide = false, unhide = false, normal = false, compact = false, fullScreen = false;
  auto pass = [&] {
    resizeProprieties(itunes.Handle(), f_, cm_, hide, unhide, normal, compact, 1280, 1024,
                      fullScreen);
    verifyIfITunesInFront(itunes.Handle(), f_, cm_);
  };
  pass();
  fake_browser::ClearLog();
  {
    WindowPosChanges changes;
    ASSERT_TRUE(changes.Hooked());
    pass();
    pass();
    EXPECT_EQ(changes.Count(), 0);
    EXPECT_TRUE(fake_browser::LinesWith("SetObjectRects").empty());
  }
  EXPECT_EQ(GetWindow(itunes.Handle(), GW_HWNDNEXT), f_.Handle());

  // The same passes follow every change, in the pass that sees it.
  SetWindowPos(itunes.Handle(), nullptr, 120, 100, 600, 450, SWP_NOZORDER | SWP_NOACTIVATE);
  PlainWindow between(L"another window");
  SetWindowPos(between.Handle(), itunes.Handle(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  WindowPosChanges changes;
  pass();
  EXPECT_GT(changes.Count(), 0);
  const RECT panel = ScreenRect(f_.Handle());
  EXPECT_EQ(panel.left, 720);
  EXPECT_EQ(panel.bottom - panel.top, 445);
  EXPECT_EQ(fake_browser::LinesWith("SetObjectRects"),
            std::vector<std::string>{"IOleInPlaceObject::SetObjectRects 0,0,361,445 0,0,361,445"});
  EXPECT_EQ(GetWindow(itunes.Handle(), GW_HWNDNEXT), f_.Handle());
}

TEST_F(LoopSteps, PassWhoseITunesWindowHasGoneLeavesTheFormsAndTheClicksForTheNext) {
  const RECT panelBefore = ScreenRect(f_.Handle());
  const RECT stripBefore = ScreenRect(cm_.Handle());
  // A click on the panel's tab (its third control, front to back) waits.
  HWND tab = GetWindow(GetWindow(GetWindow(f_.Handle(), GW_CHILD), GW_HWNDNEXT), GW_HWNDNEXT);
  PostMessageW(tab, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  PostMessageW(tab, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  forms::Application::DoEvents();

  bool hide = false, unhide = false, normal = true, compact = false, fullScreen = true;
  EXPECT_FALSE(resizeProprieties(GoneWindow(), f_, cm_, hide, unhide, normal, compact, 1280, 1024,
                                 fullScreen));
  const RECT panelAfter = ScreenRect(f_.Handle());
  const RECT stripAfter = ScreenRect(cm_.Handle());
  EXPECT_TRUE(EqualRect(&panelBefore, &panelAfter)) << "the panel was placed";
  EXPECT_TRUE(EqualRect(&stripBefore, &stripAfter)) << "the strip was placed";
  EXPECT_FALSE(hide);
  EXPECT_FALSE(unhide);
  EXPECT_TRUE(normal);
  EXPECT_FALSE(compact);
  EXPECT_TRUE(fullScreen);
  EXPECT_TRUE(f_.isButtonClicked()) << "the click was read in a pass that placed nothing";
}

TEST_F(LoopSteps, PassWithoutITunesClosesBothForms) {
  bool hide = false, unhide = false, normal = false, compact = false, fullScreen = false;
  EXPECT_TRUE(resizeProprieties(nullptr, f_, cm_, hide, unhide, normal, compact, 1280, 1024,
                                fullScreen));
  EXPECT_TRUE(f_.isClosed());
  EXPECT_EQ(cm_.Handle(), nullptr);
}

// A window titled like the command prompt, in this process.
class OwnConsole : public PlainWindow {
 public:
  OwnConsole() : PlainWindow(expected::kConsoleTitle) {}
};

// Another program with a window titled like the command prompt, started by
// this process (so created after it).
class ChildConsole {
 public:
  ChildConsole() {
    std::wstring line = L"\"" + testing_support::WinePath(TITLED_WINDOW_PATH) + L"\" \"" +
                        expected::kConsoleTitle + L"\" 40 40 200 100";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    if (!CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &info)) {
      return;
    }
    testing_support::PumpUntil([this] { return Window() != nullptr; }, 60000);
  }
  ~ChildConsole() { End(); }

  DWORD Id() const { return info.dwProcessId; }
  HWND Window() const {
    for (HWND w = FindWindowExW(nullptr, nullptr, nullptr, expected::kConsoleTitle); w;
         w = FindWindowExW(nullptr, w, nullptr, expected::kConsoleTitle)) {
      DWORD owner = 0;
      GetWindowThreadProcessId(w, &owner);
      if (owner == info.dwProcessId) return w;
    }
    return nullptr;
  }
  void End() {
    if (!info.hProcess) return;
    if (HWND window = Window()) PostMessageW(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(info.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(info.hProcess, 1);
    CloseHandle(info.hProcess);
    CloseHandle(info.hThread);
    info = {};
  }

 private:
  PROCESS_INFORMATION info = {};
};

TEST(StartingConsoleRule, TakesOnlyAConsoleOfAProcessCreatedNoLaterThanTheOneItStarted) {
  OwnConsole own;
  ChildConsole child;
  ASSERT_TRUE(child.Window());
  const DWORD self = GetCurrentProcessId();

  // This process started the child: its console is the child's starting one.
  EXPECT_EQ(startingConsoleOf(child.Id(), self), own.Handle());
  // A recorded parent younger than its child is one that took over the id of
  // the parent that has gone: its console is left alone, and so is that of
  // any process above it.
  EXPECT_EQ(startingConsoleOf(self, child.Id()), nullptr);

  // A parent that has gone cannot be asked when it was created.
  const DWORD gone = child.Id();
  child.End();
  EXPECT_EQ(startingConsoleOf(self, gone), nullptr);
}

}  // namespace

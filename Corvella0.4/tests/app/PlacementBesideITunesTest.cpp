// The shipped Corvella0.4.exe keeps its panel and strip at the right edge of
// the stand-in iTunes window through the placement rules: moved, collapsed
// and expanded by clicks on the images, small, and screen-wide; and the
// showing form right behind iTunes in the stacking order.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "Companion.h"
#include "Expected.h"
#include "ITunesWindow.h"
#include "Pump.h"

namespace {

using expected::Box;

constexpr DWORD kStartMs = 60000;
// Each change shows within a pass or two; generous for a busy machine.
constexpr DWORD kFollowMs = 15000;

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;

// The placement's own numbers, in this test's words.
constexpr int kPanelWidth = 397;
constexpr int kStripWidth = 33;
constexpr int kPanelBelowTop = 5;

Box panelBeside(const RECT &itunes, int height) {
  return {itunes.right, itunes.top + kPanelBelowTop, kPanelWidth, height};
}
Box stripBeside(const RECT &itunes, int height) { return {itunes.right, itunes.top, kStripWidth, height}; }
Box panelAway(const RECT &itunes) { return {itunes.right, itunes.top + kPanelBelowTop, 1, 1}; }
Box stripAway(const RECT &itunes) { return {itunes.right, itunes.top, 1, 1}; }
Box boxOf(const RECT &r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }

// Panel's controls front to back: end piece, filler, tab, browser.
constexpr size_t kPanelEndPiece = 0;
constexpr size_t kPanelTab = 2;
// Strip's: end piece, filler, tab.
constexpr size_t kStripFiller = 1;
constexpr size_t kStripTab = 2;

class PlacementBesideITunes : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(FindWindowW(nullptr, expected::kITunesTitle))
        << "another program's iTunes window is open";
    ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), kScreenWidth);
    ASSERT_EQ(GetSystemMetrics(SM_CYSCREEN), kScreenHeight);
  }

  void StartBeside(const RECT &bounds) {
    itunes_.reset(new ITunesWindow(bounds));
    ASSERT_TRUE(companion_.Start());
    ASSERT_TRUE(companion_.WaitForForms(kStartMs));
    panel_ = companion_.Panel();
    strip_ = companion_.Strip();
  }

  void TearDown() override {
    if (!itunes_) return;
    itunes_->Destroy();
    DWORD code = 99;
    EXPECT_TRUE(companion_.WaitForExit(kStartMs, code));
  }

  std::string Scene() const {
    std::ostringstream out;
    out << "iTunes " << boxOf(itunes_->Bounds()) << ", panel " << ScreenBox(panel_) << ", strip "
        << ScreenBox(strip_);
    return out.str();
  }

  // Polls until the forms (and iTunes, when given) are where they belong.
  void ExpectScene(const Box &panel, const Box &strip, const RECT *itunes = nullptr) {
    const bool arrived = testing_support::PumpUntil(
        [&] {
          return ScreenBox(panel_) == panel && ScreenBox(strip_) == strip &&
                 (!itunes || boxOf(itunes_->Bounds()) == boxOf(*itunes));
        },
        kFollowMs);
    EXPECT_TRUE(arrived) << "expected panel " << panel << ", strip " << strip;
    if (itunes) {
      EXPECT_EQ(boxOf(itunes_->Bounds()), boxOf(*itunes));
    }
    EXPECT_EQ(ScreenBox(panel_), panel) << Scene();
    EXPECT_EQ(ScreenBox(strip_), strip) << Scene();
  }

  // Lets a few passes go by, so that a change that should not come would have.
  void LetPassesGo() { ASSERT_TRUE(companion_.WaitForPasses(panel_, 4, kFollowMs)); }

  void ClickPanel(size_t control) { PostClick(ChildrenFrontToBack(panel_).at(control)); }
  void ClickStrip(size_t control) { PostClick(ChildrenFrontToBack(strip_).at(control)); }

  std::unique_ptr<ITunesWindow> itunes_;
  Companion companion_;
  HWND panel_ = nullptr;
  HWND strip_ = nullptr;
};

TEST_F(PlacementBesideITunes, FormsFollowTheWindowAndClicksCollapseAndExpand) {
  RECT at = {100, 80, 700, 580};
  StartBeside(at);
  ExpectScene(panelBeside(at, 495), stripAway(at));

  at = {160, 120, 760, 720};
  itunes_->Move(at);
  ExpectScene(panelBeside(at, 595), stripAway(at));

  // The end piece takes no clicks.
  ClickPanel(kPanelEndPiece);
  LetPassesGo();
  ExpectScene(panelBeside(at, 595), stripAway(at));

  // iTunes is left as it is: it does not leave exactly the panel's room.
  ClickPanel(kPanelTab);
  ExpectScene(panelAway(at), stripBeside(at, 600), &at);

  at = {60, 40, 660, 40 + expected::kStripClient.cy};
  itunes_->Move(at);
  ExpectScene(panelAway(at), stripBeside(at, expected::kStripClient.cy));
  // At its designed height the strip's controls are where they were designed
  // to be, once the pass that sized it has laid them out.
  LetPassesGo();
  EXPECT_EQ(ChildBoxes(strip_), std::vector<Box>(std::begin(expected::kStripChildren),
                                                 std::end(expected::kStripChildren)));

  ClickStrip(kStripFiller);
  ExpectScene(panelBeside(at, expected::kStripClient.cy - kPanelBelowTop), stripAway(at), &at);

  ClickPanel(kPanelTab);
  ExpectScene(panelAway(at), stripBeside(at, expected::kStripClient.cy));
  ClickStrip(kStripTab);
  ExpectScene(panelBeside(at, expected::kStripClient.cy - kPanelBelowTop), stripAway(at));
}

TEST_F(PlacementBesideITunes, SmallITunesPutsBothFormsAwayAndGrowingShowsThePanelAgain) {
  RECT at = {100, 100, 700, 600};
  StartBeside(at);
  ExpectScene(panelBeside(at, 495), stripAway(at));
  ClickPanel(kPanelTab);
  ExpectScene(panelAway(at), stripBeside(at, 500));

  at = {100, 100, 700, 200};  // 100 tall: small
  itunes_->Move(at);
  ExpectScene(panelAway(at), stripAway(at));

  // Back to normal height: expanded again, although it was collapsed before.
  at = {100, 100, 700, 201};
  itunes_->Move(at);
  ExpectScene(panelBeside(at, 96), stripAway(at));
}

TEST_F(PlacementBesideITunes, ScreenWideITunesIsNarrowedForThePanelAndForTheStrip) {
  // As wide as the screen and more than 25 pixels shorter: narrowed to leave
  // the panel's room, and full height; the forms follow on the next pass.
  RECT at = {0, 0, kScreenWidth, 994};
  StartBeside(at);
  RECT narrowed = {0, 0, kScreenWidth - kPanelWidth, kScreenHeight};
  ExpectScene(panelBeside(narrowed, kScreenHeight - kPanelBelowTop), stripAway(narrowed), &narrowed);

  ClickPanel(kPanelTab);
  ExpectScene(panelAway(narrowed), stripBeside(narrowed, kScreenHeight), &narrowed);

  // Screen-wide again while collapsed: narrowed for the strip.
  itunes_->Move({0, 0, kScreenWidth, 994});
  narrowed = {0, 0, kScreenWidth - kStripWidth, kScreenHeight};
  ExpectScene(panelAway(narrowed), stripBeside(narrowed, kScreenHeight), &narrowed);

  // 25 pixels short of the screen's height counts as full height: left alone.
  at = {0, 0, kScreenWidth, kScreenHeight - 25};
  itunes_->Move(at);
  ExpectScene(panelAway(at), stripBeside(at, kScreenHeight - 25), &at);
  LetPassesGo();
  EXPECT_EQ(boxOf(itunes_->Bounds()), boxOf(at));
}

TEST_F(PlacementBesideITunes, ClickGivesTheFreedRoomToITunesThatLeftExactlyThatRoom) {
  // Leaves exactly the panel's room: the panel's tab widens it by the
  // panel's room less the strip's, to full height.
  RECT at = {0, 0, kScreenWidth - kPanelWidth, 994};
  StartBeside(at);
  ExpectScene(panelBeside(at, 989), stripAway(at), &at);
  ClickPanel(kPanelTab);
  RECT widened = {0, 0, kScreenWidth - kStripWidth, kScreenHeight};
  ExpectScene(panelAway(widened), stripBeside(widened, kScreenHeight), &widened);

  // Leaves exactly the strip's room: the strip's click narrows it again.
  at = {0, 0, kScreenWidth - kStripWidth, 994};
  itunes_->Move(at);
  ExpectScene(panelAway(at), stripBeside(at, 994), &at);
  ClickStrip(kStripTab);
  RECT narrowed = {0, 0, kScreenWidth - kPanelWidth, kScreenHeight};
  ExpectScene(panelBeside(narrowed, kScreenHeight - kPanelBelowTop), stripAway(narrowed), &narrowed);
}

// A window of the test's own that takes the focus, as another program would.
class OtherProgramsWindow {
 public:
  OtherProgramsWindow() {
    static const ATOM atom = [] {
      WNDCLASSW windowClass = {};
      windowClass.lpfnWndProc = DefWindowProcW;
      windowClass.hInstance = GetModuleHandleW(nullptr);
      windowClass.lpszClassName = L"CorvellaTest.Other";
      return RegisterClassW(&windowClass);
    }();
    (void)atom;
    window = CreateWindowExW(0, L"CorvellaTest.Other", L"another program", WS_POPUP | WS_VISIBLE,
                             300, 300, 200, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  }
  ~OtherProgramsWindow() { DestroyWindow(window); }
  HWND Handle() const { return window; }

 private:
  HWND window;
};

std::string Title(HWND window) {
  if (!window) return "(none)";
  wchar_t title[64] = {};
  GetWindowTextW(window, title, 64);
  std::string narrow;
  for (const wchar_t *c = title; *c; ++c) narrow += static_cast<char>(*c < 128 ? *c : '?');
  return "\"" + narrow + "\"";
}

// The windows on either side of a window in the stacking order, front first.
std::string Neighbours(HWND window) {
  return Title(GetWindow(window, GW_HWNDPREV)) + " / " + Title(window) + " / " +
         Title(GetWindow(window, GW_HWNDNEXT));
}

TEST_F(PlacementBesideITunes, ShowingFormStaysRightBehindITunesWithoutTakingTheFocus) {
  const RECT at = {100, 80, 700, 580};
  StartBeside(at);
  ExpectScene(panelBeside(at, 495), stripAway(at));
  const HWND itunes = itunes_->Handle();
  auto rightBehindITunes = [&](HWND form) {
    return testing_support::PumpUntil([&] { return GetWindow(itunes, GW_HWNDNEXT) == form; },
                                      kFollowMs);
  };

  SetForegroundWindow(itunes);
  EXPECT_TRUE(rightBehindITunes(panel_)) << Neighbours(itunes);
  LetPassesGo();
  EXPECT_EQ(GetForegroundWindow(), itunes);

  // Another program comes forward and keeps the focus; the panel stays
  // right behind iTunes.
  OtherProgramsWindow other;
  SetForegroundWindow(other.Handle());
  ASSERT_EQ(GetForegroundWindow(), other.Handle());
  LetPassesGo();
  EXPECT_EQ(GetForegroundWindow(), other.Handle());
  EXPECT_TRUE(rightBehindITunes(panel_)) << Neighbours(itunes);

  // iTunes comes forward: the panel comes with it.
  SetForegroundWindow(itunes);
  EXPECT_TRUE(rightBehindITunes(panel_)) << Neighbours(itunes);

  // Collapsed, the strip shows and is the one kept behind iTunes.
  ClickPanel(kPanelTab);
  ExpectScene(panelAway(at), stripBeside(at, 500));
  EXPECT_TRUE(rightBehindITunes(strip_)) << Neighbours(itunes);
  EXPECT_EQ(GetForegroundWindow(), itunes);
}

}  // namespace

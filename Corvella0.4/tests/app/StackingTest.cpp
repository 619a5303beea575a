// The shipped Corvella0.4.exe keeps its showing form right behind the
// stand-in iTunes window in the stacking order and never takes the focus.
// The foreground is the whole display's: this test runs with no other test
// beside it.
#include "PlacementScene.h"
#include "PlainWindow.h"

namespace {

using namespace placement_scene;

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
  PlainWindow other(L"another program");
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

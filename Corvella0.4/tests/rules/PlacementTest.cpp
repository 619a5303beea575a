/*
 * Checks placeBesideITunes, which takes the iTunes rectangle, the screen size, this pass's panel
 * and strip clicks and the previous PlacementState. It returns where the panel and strip forms go,
 * an optional move for iTunes, the next state and whether the window counted as full screen. A
 * table runs one pass per rule from a given state. ITunesBeside then chains passes as the main
 * loop does, feeding each state and each requested move into the next pass. The equality and
 * PrintTo overloads let gtest compare and print the result structs.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "Placement.h"

bool operator==(const FormPlacement &a, const FormPlacement &b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
// ITunesMove compares every field even when no move is wanted, so a row expecting no move must
// give all zeros, as kNoMove does.
bool operator==(const ITunesMove &a, const ITunesMove &b) {
  return a.wanted == b.wanted && a.beforeForms == b.beforeForms && a.x == b.x && a.y == b.y &&
         a.width == b.width && a.height == b.height;
}
bool operator==(const PlacementState &a, const PlacementState &b) {
  return a.hideWebVClicked == b.hideWebVClicked && a.unhideWebVClicked == b.unhideWebVClicked &&
         a.flagNormal == b.flagNormal && a.flagCompact == b.flagCompact;
}
void PrintTo(const FormPlacement &p, std::ostream *os) {
  *os << p.width << " x " << p.height << " at (" << p.x << ", " << p.y << ")";
}
void PrintTo(const ITunesMove &m, std::ostream *os) {
  if (!m.wanted) {
    *os << "no move";
    return;
  }
  *os << "iTunes to " << m.width << " x " << m.height << " at (" << m.x << ", " << m.y << ") "
      << (m.beforeForms ? "before" : "after") << " the forms";
}
// Collapse is printed ahead of re-expansion when both flags are set, since hideWebVClicked is
// tested first.
void PrintTo(const PlacementState &s, std::ostream *os) {
  *os << (s.hideWebVClicked ? "collapsed" : s.unhideWebVClicked ? "re-expanded" : "expanded")
      << (s.flagNormal ? ", flagNormal" : "") << (s.flagCompact ? ", flagCompact" : "");
}

namespace {

// The screen every pass assumes. Full-screen moves give iTunes this height, and the narrowed
// widths come from 1280 minus the panel's 397 (883) or minus the strip's 33 (1247).
constexpr int32_t SX = 1280;
constexpr int32_t SY = 1024;

enum Collapse { Expanded, Collapsed, ReExpanded };

// Maps the test's names onto the click flags: Collapsed sets only hideWebVClicked, ReExpanded only
// unhideWebVClicked, and Expanded neither.
PlacementState state(Collapse c, bool flagNormal, bool flagCompact) {
  PlacementState s;
  s.hideWebVClicked = c == Collapsed;
  s.unhideWebVClicked = c == ReExpanded;
  s.flagNormal = flagNormal;
  s.flagCompact = flagCompact;
  return s;
}

// Every expected move goes to (0, 0) with height SY; beforeForms tells whether iTunes is moved
// before the forms (firstTo) or after them (lastTo).
const ITunesMove kNoMove{false, false, 0, 0, 0, 0};
ITunesMove firstTo(int32_t width) { return {true, true, 0, 0, width, SY}; }
ITunesMove lastTo(int32_t width) { return {true, false, 0, 0, width, SY}; }

// One table row: the window, the clicks and the prior state fed in, then every output expected
// from that single pass.
struct Pass {
  const char *what;
  WindowRect iTunes;
  bool panelClicked, stripClicked;
  PlacementState before;
  FormPlacement panel, strip;
  ITunesMove move;
  PlacementState after;
  bool fullScreen;
};

// The rows pin down the layout: the panel sits at iTunes's right edge, 5 below its top, 397 wide
// and H - 5 tall, where H is the window height. The strip is 33 wide and H tall from the top, and
// a hidden form is 1 x 1 at the same corner. Both clicks in one pass give re-expanded. A window
// 100 or less tall is small and hides both forms. A normal pass sets flagNormal and a small one
// sets flagCompact.
TEST(Placement, OnePassPerRule) {
  const WindowRect normal{100, 50, 900, 750};  // 800 x 700
  // Collapsing widens iTunes by 397 - 33 = 364 when its right edge is 883, but not at 884.
  // Re-expanding shrinks it from 1247 back to 883, and plain expanded never does. At H 999 (SY -
  // 25) neither happens, while at H 994 both do. Moving between small and normal resets to
  // expanded and drops that pass's clicks; staying small keeps them. Full-screen rows (1280 wide)
  // keep the panel H tall, show a collapsed strip 130 tall and move iTunes after the forms.
  const Pass passes[] = {
      {"first pass, expanded", normal, false, false, state(Expanded, false, false),
       {900, 55, 397, 695}, {900, 50, 1, 1}, kNoMove, state(Expanded, true, false), false},
      {"collapsed", normal, false, false, state(Collapsed, true, false),
       {900, 55, 1, 1}, {900, 50, 33, 700}, kNoMove, state(Collapsed, true, false), false},
      {"panel click collapses", normal, true, false, state(Expanded, true, false),
       {900, 55, 1, 1}, {900, 50, 33, 700}, kNoMove, state(Collapsed, true, false), false},
      {"strip click re-expands", normal, false, true, state(Collapsed, true, false),
       {900, 55, 397, 695}, {900, 50, 1, 1}, kNoMove, state(ReExpanded, true, false), false},
      {"both clicks in one pass: re-expanded", normal, true, true, state(Expanded, true, false),
       {900, 55, 397, 695}, {900, 50, 1, 1}, kNoMove, state(ReExpanded, true, false), false},
      {"both clicks while collapsed: re-expanded", normal, true, true, state(Collapsed, true, false),
       {900, 55, 397, 695}, {900, 50, 1, 1}, kNoMove, state(ReExpanded, true, false), false},

      {"re-expanded takes back the room the strip left", {0, 0, 1247, 994}, false, false,
       state(ReExpanded, true, false),
       {1247, 5, 397, 989}, {1247, 0, 1, 1}, firstTo(883), state(ReExpanded, true, false), false},
      {"plain expanded leaves iTunes alone", {0, 0, 1247, 994}, false, false, state(Expanded, true, false),
       {1247, 5, 397, 989}, {1247, 0, 1, 1}, kNoMove, state(Expanded, true, false), false},
      {"collapse frees the panel's room (worked example)", {0, 0, 883, 994}, true, false,
       state(Expanded, true, false),
       {883, 5, 1, 1}, {883, 0, 33, 994}, firstTo(1247), state(Collapsed, true, false), false},

      {"100 tall is small", {0, 0, 800, 100}, false, false, state(Expanded, true, false),
       {800, 5, 1, 1}, {800, 0, 1, 1}, kNoMove, state(Expanded, false, true), false},
      {"101 tall is normal", {0, 0, 800, 101}, false, false, state(Expanded, false, true),
       {800, 5, 397, 96}, {800, 0, 1, 1}, kNoMove, state(Expanded, true, false), false},
      {"small in the first pass: no reset", {0, 0, 800, 50}, false, false, state(Expanded, false, false),
       {800, 5, 1, 1}, {800, 0, 1, 1}, kNoMove, state(Expanded, false, true), false},
      {"click while staying small is kept", {0, 0, 800, 50}, true, false, state(Expanded, false, true),
       {800, 5, 1, 1}, {800, 0, 1, 1}, kNoMove, state(Collapsed, false, true), false},
      {"click lost as iTunes grows from small", normal, true, false, state(Expanded, false, true),
       {900, 55, 397, 695}, {900, 50, 1, 1}, kNoMove, state(Expanded, true, false), false},
      {"click lost as iTunes shrinks to small", {0, 0, 800, 90}, false, true, state(Collapsed, true, false),
       {800, 5, 1, 1}, {800, 0, 1, 1}, kNoMove, state(Expanded, false, true), false},
      {"collapsed, then small: reset", {0, 0, 800, 90}, false, false, state(Collapsed, true, false),
       {800, 5, 1, 1}, {800, 0, 1, 1}, kNoMove, state(Expanded, false, true), false},
      {"re-expanded, then small: reset", {0, 0, 800, 90}, false, false, state(ReExpanded, true, false),
       {800, 5, 1, 1}, {800, 0, 1, 1}, kNoMove, state(Expanded, false, true), false},
      {"collapsed while small, grown again: expanded", normal, false, false, state(Collapsed, false, true),
       {900, 55, 397, 695}, {900, 50, 1, 1}, kNoMove, state(Expanded, true, false), false},

      {"full screen, expanded: narrowed (worked example)", {0, 0, 1280, 994}, false, false,
       state(Expanded, true, false),
       {1280, 5, 397, 994}, {1280, 0, 1, 1}, lastTo(883), state(Expanded, true, false), true},
      {"the pass after narrowing (worked example)", {0, 0, 883, 1024}, false, false,
       state(Expanded, true, false),
       {883, 5, 397, 1019}, {883, 0, 1, 1}, kNoMove, state(Expanded, true, false), false},
      {"full screen, collapsed", {0, 0, 1280, 994}, false, false, state(Collapsed, true, false),
       {1280, 5, 1, 1}, {1280, 0, 33, 130}, lastTo(1247), state(Collapsed, true, false), true},
      {"full screen, re-expanded", {0, 0, 1280, 994}, false, false, state(ReExpanded, true, false),
       {1280, 5, 397, 994}, {1280, 0, 1, 1}, lastTo(883), state(ReExpanded, true, false), true},
      {"full screen, panel click", {0, 0, 1280, 994}, true, false, state(Expanded, true, false),
       {1280, 5, 1, 1}, {1280, 0, 33, 130}, lastTo(1247), state(Collapsed, true, false), true},
      {"full screen, away from the top", {0, 30, 1280, 1000}, false, false, state(Expanded, true, false),
       {1280, 35, 397, 970}, {1280, 30, 1, 1}, lastTo(883), state(Expanded, true, false), true},

      {"H = SY - 25 is not full screen", {0, 0, 1280, 999}, false, false, state(Expanded, true, false),
       {1280, 5, 397, 994}, {1280, 0, 1, 1}, kNoMove, state(Expanded, true, false), false},
      {"H = SY - 25: collapsing never resizes", {0, 0, 883, 999}, true, false, state(Expanded, true, false),
       {883, 5, 1, 1}, {883, 0, 33, 999}, kNoMove, state(Collapsed, true, false), false},
      {"H = SY - 25: re-expanding never resizes", {0, 0, 1247, 999}, false, true,
       state(Collapsed, true, false),
       {1247, 5, 397, 994}, {1247, 0, 1, 1}, kNoMove, state(ReExpanded, true, false), false},
      {"room one pixel off: no resize", {0, 0, 884, 994}, true, false, state(Expanded, true, false),
       {884, 5, 1, 1}, {884, 0, 33, 994}, kNoMove, state(Collapsed, true, false), false},
  };
  for (const Pass &p : passes) {
    SCOPED_TRACE(p.what);
    // Forms are placed against the rectangle passed in, not the one iTunes is asked to take. For
    // example, 1280 x 994 expanded puts the panel at x 1280 and asks for 883 x 1024; only the next
    // pass, reading 883, puts the panel there, 1024 - 5 = 1019 tall.
    Placement out = placeBesideITunes({p.iTunes, SX, SY, p.panelClicked, p.stripClicked, p.before});
    EXPECT_EQ(out.panel, p.panel);
    EXPECT_EQ(out.strip, p.strip);
    EXPECT_EQ(out.iTunes, p.move);
    EXPECT_EQ(out.state, p.after);
    EXPECT_EQ(out.fullScreen, p.fullScreen);
  }
}

// The main loop's view of the rules: each pass reads an iTunes window that
// takes every size it is given, and the state carries over.
class ITunesBeside {
 public:
  explicit ITunesBeside(WindowRect r) : rect_(r) {}

  // One main-loop pass. The returned state feeds the next pass, and a wanted move is applied as if
  // iTunes took exactly that size, turning x, y, width, height into left, top, right, bottom.
  Placement pass(bool panelClicked = false, bool stripClicked = false) {
    Placement out = placeBesideITunes({rect_, SX, SY, panelClicked, stripClicked, state_});
    state_ = out.state;
    if (out.iTunes.wanted)
      rect_ = {out.iTunes.x, out.iTunes.y, out.iTunes.x + out.iTunes.width, out.iTunes.y + out.iTunes.height};
    return out;
  }

  void userSets(WindowRect r) { rect_ = r; }
  const WindowRect &rect() const { return rect_; }

 private:
  WindowRect rect_;
  PlacementState state_;
};

bool sameRect(const WindowRect &a, const WindowRect &b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Traces the worked examples in sequence. The full-screen narrowing reaches the forms one pass
// late, and the layout then holds. Collapse widens a shorter iTunes from 883 to 1247. A strip
// click at full height 1024 moves nothing. A re-expanded window made shorter again shrinks back to
// 883.
TEST(Placement, FormsFollowEachResizeOnTheNextPass) {
  ITunesBeside t({0, 0, SX, 994});

  Placement p = t.pass();  // full screen: narrowed; the forms still at the old edge
  EXPECT_TRUE(p.fullScreen);
  EXPECT_EQ(p.panel, (FormPlacement{1280, 5, 397, 994}));
  EXPECT_TRUE(sameRect(t.rect(), {0, 0, 883, 1024}));

  p = t.pass();  // one pass later the panel is at the new edge
  EXPECT_FALSE(p.fullScreen);
  EXPECT_EQ(p.panel, (FormPlacement{883, 5, 397, 1019}));
  EXPECT_FALSE(p.iTunes.wanted);
  for (int i = 0; i < 3; ++i) {  // and stays there
    Placement again = t.pass();
    EXPECT_EQ(again.panel, p.panel);
    EXPECT_EQ(again.strip, p.strip);
    EXPECT_FALSE(again.iTunes.wanted);
  }

  // The user makes iTunes shorter than the screen; collapsing widens it by the panel's room.
  t.userSets({0, 0, 883, 994});
  // A panel click at right edge 883 and H 994 leaves the strip at the old edge while iTunes is
  // asked for 1247 x 1024.
  p = t.pass(true, false);
  EXPECT_EQ(p.strip, (FormPlacement{883, 0, 33, 994}));
  EXPECT_TRUE(sameRect(t.rect(), {0, 0, 1247, 1024}));
  p = t.pass();
  EXPECT_EQ(p.panel, (FormPlacement{1247, 5, 1, 1}));
  EXPECT_EQ(p.strip, (FormPlacement{1247, 0, 33, 1024}));
  EXPECT_FALSE(p.iTunes.wanted);

  // Now as tall as the screen: expanding again leaves iTunes as it is.
  p = t.pass(false, true);
  EXPECT_EQ(p.panel, (FormPlacement{1247, 5, 397, 1019}));
  EXPECT_FALSE(p.iTunes.wanted);

  // Shorter again: re-expanded takes back the strip's room, then follows.
  t.userSets({0, 0, 1247, 994});
  p = t.pass();
  EXPECT_TRUE(sameRect(t.rect(), {0, 0, 883, 1024}));
  p = t.pass();
  EXPECT_EQ(p.panel, (FormPlacement{883, 5, 397, 1019}));
  EXPECT_FALSE(t.pass().iTunes.wanted);
}

// A panel click on a full-screen window shows a strip 130 tall and asks for 1247 x 1024. At 1247
// wide the next pass is no longer full screen, so the strip takes the full 1024 and nothing moves
// again.
TEST(Placement, CollapsedFullScreenSettlesBesideTheStrip) {
  ITunesBeside t({0, 0, SX, 994});
  Placement p = t.pass(true, false);
  EXPECT_EQ(p.strip, (FormPlacement{1280, 0, 33, 130}));
  EXPECT_TRUE(sameRect(t.rect(), {0, 0, 1247, 1024}));
  p = t.pass();
  EXPECT_FALSE(p.fullScreen);
  EXPECT_EQ(p.strip, (FormPlacement{1247, 0, 33, 1024}));
  EXPECT_FALSE(p.iTunes.wanted);
  EXPECT_FALSE(t.pass().iTunes.wanted);
}

// Collapsed at 800 x 700, then made 80 tall, the window is small and both forms stay hidden on
// each pass. Grown back, the switch resets the collapse, so the panel shows with neither click
// flag set.
TEST(Placement, ShrinkingWhileCollapsedAndGrowingAgainExpands) {
  ITunesBeside t({100, 50, 900, 750});
  t.pass();
  EXPECT_EQ(t.pass(true, false).strip, (FormPlacement{900, 50, 33, 700}));

  t.userSets({100, 50, 900, 130});
  for (int i = 0; i < 2; ++i) {
    Placement p = t.pass();
    EXPECT_EQ(p.panel, (FormPlacement{900, 55, 1, 1}));
    EXPECT_EQ(p.strip, (FormPlacement{900, 50, 1, 1}));
  }

  t.userSets({100, 50, 900, 750});
  Placement p = t.pass();
  EXPECT_EQ(p.panel, (FormPlacement{900, 55, 397, 695}));
  EXPECT_EQ(p.strip, (FormPlacement{900, 50, 1, 1}));
  EXPECT_FALSE(p.state.hideWebVClicked);
  EXPECT_FALSE(p.state.unhideWebVClicked);
}

}  // namespace

// The shipped Corvella0.4.exe keeps its panel and strip at the right edge of
// the stand-in iTunes window through the placement rules: moved, collapsed
// and expanded by clicks on the images, small, and screen-wide.
#include "PlacementScene.h"

namespace {

using namespace placement_scene;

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

}  // namespace

// The shipped Corvella0.4.exe started beside the stand-in iTunes window on a
// screen of 1280 x 1024, and the scenes that the placement makes of the two.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "Companion.h"
#include "Expected.h"
#include "ITunesWindow.h"
#include "Pump.h"

namespace placement_scene {

using expected::Box;

inline constexpr DWORD kStartMs = 60000;
// Each change shows within a pass or two; generous for a busy machine.
inline constexpr DWORD kFollowMs = 15000;

inline constexpr int kScreenWidth = 1280;
inline constexpr int kScreenHeight = 1024;

using expected::boxOf;
using expected::kPanelBelowTop;
using expected::kPanelWidth;
using expected::kStripWidth;
using expected::panelAway;
using expected::panelBeside;
using expected::stripAway;
using expected::stripBeside;

// Panel's controls front to back: end piece, filler, tab, browser.
inline constexpr size_t kPanelEndPiece = 0;
inline constexpr size_t kPanelTab = 2;
// Strip's: end piece, filler, tab.
inline constexpr size_t kStripFiller = 1;
inline constexpr size_t kStripTab = 2;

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
  void LetPassesGo() { ASSERT_TRUE(companion_.WaitForPasses(itunes_->Handle(), 4, kFollowMs)); }

  void ClickPanel(size_t control) { PostClick(ChildrenFrontToBack(panel_).at(control)); }
  void ClickStrip(size_t control) { PostClick(ChildrenFrontToBack(strip_).at(control)); }

  std::unique_ptr<ITunesWindow> itunes_;
  Companion companion_;
  HWND panel_ = nullptr;
  HWND strip_ = nullptr;
};

}  // namespace placement_scene

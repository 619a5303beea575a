// Where the forms' controls go when the forms are resized.
#include <gtest/gtest.h>

#include "forms/AnchorLayout.h"

namespace {

using forms::AnchorStyles;
using forms::Bounds;
using forms::LayoutAnchored;
using forms::Size;

constexpr AnchorStyles kTop = forms::AnchorTop;
constexpr AnchorStyles kBottom = forms::AnchorBottom;
constexpr AnchorStyles kLeft = forms::AnchorLeft;
constexpr AnchorStyles kRight = forms::AnchorRight;

// The panel's and the strip's controls as designed.
constexpr Size kPanelDesign{397, 457};
constexpr Size kStripDesign{52, 413};

struct Control {
  const char *name;
  Bounds design;
  AnchorStyles anchor;
  Size designClient;
};

const Control kBrowser{"panel webBrowser1", {1, -2, 353, 459}, kTop | kLeft, kPanelDesign};
const Control kPanelTab{"panel pictureBox1", {361, -2, 30, 122}, kTop | kRight, kPanelDesign};
const Control kPanelFiller{"panel pictureBox2", {361, 117, 30, 309}, kTop | kBottom | kRight, kPanelDesign};
const Control kPanelEnd{"panel pictureBox3", {361, 426, 30, 32}, kBottom | kRight, kPanelDesign};
const Control kStripTab{"strip pictureBox1", {0, 6, 40, 125}, kTop | kLeft, kStripDesign};
const Control kStripFiller{"strip pictureBox2", {0, 125, 40, 257}, kTop | kBottom | kLeft, kStripDesign};
const Control kStripEnd{"strip pictureBox3", {0, 379, 40, 31}, kBottom | kLeft, kStripDesign};

struct Row {
  const Control *control;
  Size client;
  Bounds expected;
};

const Row kRows[] = {
    // The panel at its design size changes nothing.
    {&kBrowser, {397, 457}, {1, -2, 353, 459}},
    {&kPanelFiller, {397, 457}, {361, 117, 30, 309}},
    // 397 x 600: the filler grows with the height; the tab keeps its distance
    // from the top, the end piece from the bottom.
    {&kBrowser, {397, 600}, {1, -2, 353, 459}},
    {&kPanelTab, {397, 600}, {361, -2, 30, 122}},
    {&kPanelFiller, {397, 600}, {361, 117, 30, 452}},
    {&kPanelEnd, {397, 600}, {361, 569, 30, 32}},
    // A screen-high panel.
    {&kPanelFiller, {397, 994}, {361, 117, 30, 846}},
    {&kPanelEnd, {397, 994}, {361, 963, 30, 32}},
    // 1 x 1 (put away): the column moves out to the left and the filler's
    // height, 309 - 456, stops at 0.
    {&kBrowser, {1, 1}, {1, -2, 353, 459}},
    {&kPanelTab, {1, 1}, {-35, -2, 30, 122}},
    {&kPanelFiller, {1, 1}, {-35, 117, 30, 0}},
    {&kPanelEnd, {1, 1}, {-35, -30, 30, 32}},
    // The strip, 33 x 994: the boxes keep their left edge and width.
    {&kStripTab, {33, 994}, {0, 6, 40, 125}},
    {&kStripFiller, {33, 994}, {0, 125, 40, 838}},
    {&kStripEnd, {33, 994}, {0, 960, 40, 31}},
    // The strip, 33 x 130: the filler has no room left (257 - 283 stops at 0).
    {&kStripTab, {33, 130}, {0, 6, 40, 125}},
    {&kStripFiller, {33, 130}, {0, 125, 40, 0}},
    {&kStripEnd, {33, 130}, {0, 96, 40, 31}},
    // The strip put away.
    {&kStripFiller, {1, 1}, {0, 125, 40, 0}},
    {&kStripEnd, {1, 1}, {0, -33, 40, 31}},
};

class AnchorLayoutTable : public testing::TestWithParam<Row> {};

TEST_P(AnchorLayoutTable, PlacesTheControl) {
  const Row &row = GetParam();
  const Control &control = *row.control;
  const Bounds got = LayoutAnchored(control.design, control.anchor, control.designClient, row.client);
  EXPECT_EQ(got, row.expected) << control.name << " at " << row.client.width << " x "
                               << row.client.height << ": got (" << got.x << ", " << got.y
                               << ") " << got.width << " x " << got.height;
}

INSTANTIATE_TEST_SUITE_P(Forms, AnchorLayoutTable, testing::ValuesIn(kRows));

// Anchors the forms do not use, so that the function is right for any.
TEST(AnchorLayout, OppositeEdgesStretchAndNoEdgeKeepsToTheMiddle) {
  const Size design{100, 100};
  EXPECT_EQ(LayoutAnchored({10, 10, 80, 20}, kLeft | kRight | kTop, design, {150, 100}),
            (Bounds{10, 10, 130, 20}));
  EXPECT_EQ(LayoutAnchored({10, 10, 80, 20}, kLeft | kRight | kTop, design, {20, 100}),
            (Bounds{10, 10, 0, 20}));
  EXPECT_EQ(LayoutAnchored({10, 10, 20, 20}, forms::AnchorNone, design, {150, 60}),
            (Bounds{35, -10, 20, 20}));
}

}  // namespace

/*
 * Builds the collapsed strip form: three image boxes stacked down its left edge on a background
 * that is also its transparency key, each routing its click to one handler that sets
 * buttonClicked, which the main loop reads and clears.
 */
#include "CompactMode.h"

#include "forms/SystemColors.h"

namespace Corvella04 {

CompactMode::CompactMode() : buttonClicked(false) {
  using namespace forms;
  const COLORREF seeThrough = SystemColors::ControlDarkDark();
  const auto click = [this](PictureBox &sender, const EventArgs &e) { pictureBox1_Click(sender, e); };

  // The boxes are 40 pixels wide and the images 30: the rest of each box,
  // like the 6 pixels above the tab, shows the see-through background.
  pictureBox1.Anchor(AnchorTop | AnchorLeft);
  pictureBox1.SetImage(Image::FromResource(L"CompactMode", L"pictureBox1.Image"));
  pictureBox1.Location(0, 6);
  pictureBox1.SetSize(40, 125);
  pictureBox1.Click = click;

  // Anchored top and bottom, the filler stretches when resize changes the height, while the tab
  // stays at the top and the end piece at the bottom.
  pictureBox2.Anchor(AnchorTop | AnchorBottom | AnchorLeft);
  pictureBox2.SetImage(Image::FromResource(L"CompactMode", L"pictureBox2.Image"));
  pictureBox2.Location(0, 125);
  pictureBox2.SetSize(40, 257);
  pictureBox2.Click = click;

  pictureBox3.Anchor(AnchorBottom | AnchorLeft);
  pictureBox3.SetImage(Image::FromResource(L"CompactMode", L"pictureBox3.Image"));
  pictureBox3.Location(0, 379);
  pictureBox3.SetSize(40, 31);
  pictureBox3.Click = click;

  // The same colour as background and transparency key makes every uncovered pixel see-through.
  BackColor(seeThrough);
  TransparencyKey(seeThrough);
  ClientSize(52, 413);
  Text(L"CompactMode");
  // Front to back where they overlap.
  AddControl(pictureBox3);
  AddControl(pictureBox2);
  AddControl(pictureBox1);
}

bool CompactMode::isButtonClicked() {
  if (!buttonClicked) return false;
  buttonClicked = false;
  return true;
}

void CompactMode::setLocation(int x, int y) { Location(x, y); }

void CompactMode::resize(int width, int heigth) { ClientSize(width, heigth); }

// Shared by all three boxes, so a click anywhere on the strip sets the same flag.
void CompactMode::pictureBox1_Click(forms::PictureBox &, const forms::EventArgs &) {
  buttonClicked = true;
}

}  // namespace Corvella04

/*
 * Builds the browser panel: a browser that shows a placeholder until setUrl navigates, beside a
 * right-edge column of image boxes. Clicks on the top two set a flag that isButtonClicked reads
 * and clears, and closing the form sets the flag that isClosed reports to the main loop. resize
 * changes the client area but keeps the browser at the fixed browserwidth.
 */
#include "Form1.h"

#include "forms/SystemColors.h"

namespace Corvella04 {

// The width resize always gives the browser, whatever the client width; the image column starts at
// x 361.
std::uint32_t Form1::browserwidth = 361;

namespace {

// Shown until the first address arrives; the host names no site.
const wchar_t kPlaceholderUrl[] = L"http://x/";

}  // namespace

Form1::Form1() : closed(false), buttonClicked(false) {
  using namespace forms;
  const COLORREF seeThrough = SystemColors::ControlDarkDark();

  webBrowser1.Anchor(AnchorTop | AnchorLeft);
  webBrowser1.Location(1, -2);
  webBrowser1.MinimumSize(20, 20);
  webBrowser1.SetSize(353, 459);
  Uri placeholder;
  // Navigates only when the placeholder parses; otherwise the browser starts with no page.
  if (Uri::TryCreate(kPlaceholderUrl, placeholder)) webBrowser1.Url(placeholder);

  pictureBox1.Anchor(AnchorTop | AnchorRight);
  pictureBox1.SetImage(Image::FromResource(L"Form1", L"pictureBox1.Image"));
  pictureBox1.Location(361, -2);
  pictureBox1.SetSize(30, 122);
  pictureBox1.SizeMode(PictureBoxSizeMode::CenterImage);
  pictureBox1.Click = [this](PictureBox &sender, const EventArgs &e) { pictureBox1_Click(sender, e); };

  pictureBox2.Anchor(AnchorTop | AnchorBottom | AnchorRight);
  pictureBox2.SetImage(Image::FromResource(L"Form1", L"pictureBox2.Image"));
  pictureBox2.Location(361, 117);
  pictureBox2.SetSize(30, 309);
  // The filler shares the tab's handler, so a click on either sets the same flag; the end piece
  // has no handler.
  pictureBox2.Click = [this](PictureBox &sender, const EventArgs &e) { pictureBox1_Click(sender, e); };

  pictureBox3.Anchor(AnchorBottom | AnchorRight);
  pictureBox3.SetImage(Image::FromResource(L"Form1", L"pictureBox3.Image"));
  pictureBox3.Location(361, 426);
  pictureBox3.SetSize(30, 32);

  BackColor(seeThrough);
  TransparencyKey(seeThrough);
  ClientSize(397, 457);
  Text(L"Form1");
  // Front to back where they overlap.
  AddControl(pictureBox3);
  AddControl(pictureBox2);
  AddControl(pictureBox1);
  AddControl(webBrowser1);
  // Sets closed, which the main loop polls after each round of events.
  FormClosed = [this](Form &sender, const EventArgs &e) { Form1_FormClosed_1(sender, e); };
}

bool Form1::isClosed() { return closed; }

bool Form1::isButtonClicked() {
  if (!buttonClicked) return false;
  buttonClicked = false;
  return true;
}

void Form1::setUrl(const forms::Uri &url) { webBrowser1.Url(url); }

void Form1::setLocation(int x, int y) { Location(x, y); }

// For example resize(397, 452) gives a 397 x 452 client area and a 361 x 452 browser; resize(1, 1)
// still leaves the browser 361 wide.
void Form1::resize(int width, int heigth) {
  ClientSize(width, heigth);
  webBrowser1.SetSize(static_cast<int>(browserwidth), heigth);
}

void Form1::pictureBox1_Click(forms::PictureBox &, const forms::EventArgs &) {
  buttonClicked = true;
}

void Form1::Form1_FormClosed_1(forms::Form &, const forms::EventArgs &) { closed = true; }

}  // namespace Corvella04

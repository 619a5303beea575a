// The panel and the strip in this test's own process, with the recording
// browser control of the "fake" prefix in place of the system's: their
// windows, layout, clicks and closing, and how the panel hosts the browser.
#include <windows.h>
#include <ole2.h>
#include <uxtheme.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CompactMode.h"
#include "FakeBrowserClient.h"
#include "Form1.h"
#include "Pump.h"
#include "forms/Application.h"
#include "forms/BrowserSite.h"

namespace {

using Corvella04::CompactMode;
using Corvella04::Form1;

struct Rect {
  int x, y, width, height;
  bool operator==(const Rect &o) const {
    return x == o.x && y == o.y && width == o.width && height == o.height;
  }
};

std::ostream &operator<<(std::ostream &out, const Rect &r) {
  return out << "(" << r.x << ", " << r.y << ") " << r.width << " x " << r.height;
}

// A child window's rectangle in its parent's client coordinates.
Rect ChildRect(HWND child) {
  // GetWindowRect gives screen coordinates; MapWindowPoints then treats the RECT as its two corner
  // POINTs (count 2) and moves them into the parent's client space, so the rectangle can be
  // compared with design positions.
  RECT r;
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT *>(&r), 2);
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

Rect ClientRect(HWND window) {
  RECT r;
  GetClientRect(window, &r);
  // A client rectangle always starts at 0,0, so only its right and bottom carry the size.
  return {0, 0, r.right, r.bottom};
}

// Direct children, front to back.
std::vector<HWND> Children(HWND parent) {
  std::vector<HWND> children;
  // GW_CHILD returns the topmost child and GW_HWNDNEXT walks down the z-order, so the vector runs
  // front to back.
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    children.push_back(child);
  return children;
}

std::vector<Rect> ChildRects(HWND parent) {
  std::vector<Rect> rects;
  for (HWND child : Children(parent)) rects.push_back(ChildRect(child));
  return rects;
}

// The browser's host window: the panel's backmost child.
HWND BrowserHost(Form1 &panel) {
  const std::vector<HWND> children = Children(panel.Handle());
  // Backmost is the last entry; a panel with no children gives nullptr, which the callers check.
  return children.empty() ? nullptr : children.back();
}

// Posted like the system posts a click, then dispatched as the main loop does.
void Click(HWND box) {
  // Posted rather than sent, so both messages go through the queue and reach the box only when
  // DoEvents dispatches them; (5, 5) lies inside every box.
  PostMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  PostMessageW(box, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  forms::Application::DoEvents();
}

// Counts the fake browser's log lines that contain the text.
size_t CountLines(const std::string &text) { return fake_browser::LinesWith(text).size(); }

class Forms : public testing::Test {
 protected:
  // The panel hosts an OLE browser control, so OLE is initialised once for the whole suite.
  static void SetUpTestSuite() { OleInitialize(nullptr); }

  void SetUp() override {
    // The log is cleared in each SetUp so a test sees only its own entries; SetOptions(0) in
    // TearDown keeps options such as FB_ACCEPT_KEYS from reaching the next test.
    ASSERT_TRUE(fake_browser::Load());
    fake_browser::SetOptions(FB_NO_FETCH);
    fake_browser::ClearLog();
  }
  void TearDown() override { fake_browser::SetOptions(0); }
};

// EXPECT_EQ on the extended style compares all bits, so the panel must be exactly layered plus
// tool window (WS_EX_LAYERED | WS_EX_TOOLWINDOW) and nothing else; the style check below masks
// only popup, caption and frame.
TEST_F(Forms, PanelIsALayeredToolWindowWithItsControlsFrontToBack) {
  Form1 panel;
  HWND window = panel.Handle();
  ASSERT_TRUE(window);
  wchar_t title[32] = {};
  GetWindowTextW(window, title, 32);
  EXPECT_STREQ(title, L"Form1");
  EXPECT_EQ(GetWindowLongW(window, GWL_EXSTYLE), 0x80080);
  EXPECT_EQ(GetWindowLongW(window, GWL_STYLE) & (WS_POPUP | WS_CAPTION | WS_THICKFRAME), WS_POPUP);
  COLORREF key = 0;
  BYTE alpha = 0;
  DWORD flags = 0;
  // Fails unless layered attributes were set; the flags must be the colour key alone, with no
  // alpha.
  ASSERT_TRUE(GetLayeredWindowAttributes(window, &key, &alpha, &flags));
  EXPECT_EQ(flags, static_cast<DWORD>(LWA_COLORKEY));
  EXPECT_EQ(key, GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(ClientRect(window), (Rect{0, 0, 397, 457}));
  // Front to back, so the end piece comes first and the browser, created first, is last.
  const std::vector<Rect> expected = {
      {361, 426, 30, 32},   // pictureBox3, the end piece
      {361, 117, 30, 309},  // pictureBox2, the filler
      {361, -2, 30, 122},   // pictureBox1, the tab
      {1, -2, 353, 459},    // webBrowser1
  };
  EXPECT_EQ(ChildRects(window), expected);
}

TEST_F(Forms, StripIsALayeredToolWindowWithItsControlsFrontToBack) {
  CompactMode strip;
  HWND window = strip.Handle();
  ASSERT_TRUE(window);
  wchar_t title[32] = {};
  GetWindowTextW(window, title, 32);
  EXPECT_STREQ(title, L"CompactMode");
  EXPECT_EQ(GetWindowLongW(window, GWL_EXSTYLE), 0x80080);
  COLORREF key = 0;
  DWORD flags = 0;
  ASSERT_TRUE(GetLayeredWindowAttributes(window, &key, nullptr, &flags));
  EXPECT_EQ(flags, static_cast<DWORD>(LWA_COLORKEY));
  EXPECT_EQ(key, GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(ClientRect(window), (Rect{0, 0, 52, 413}));
  const std::vector<Rect> expected = {{0, 379, 40, 31}, {0, 125, 40, 257}, {0, 6, 40, 125}};
  EXPECT_EQ(ChildRects(window), expected);
}

TEST_F(Forms, PanelResizeLaysOutTheColumnAndSizesTheBrowser) {
  Form1 panel;
  panel.resize(397, 600);
  EXPECT_EQ(ClientRect(panel.Handle()), (Rect{0, 0, 397, 600}));
  std::vector<Rect> expected = {
      {361, 569, 30, 32}, {361, 117, 30, 452}, {361, -2, 30, 122}, {1, -2, 361, 600}};
  EXPECT_EQ(ChildRects(panel.Handle()), expected);

  // Put away: the browser is asked for 361 x 1 and keeps its minimum height.
  panel.resize(1, 1);
  EXPECT_EQ(ClientRect(panel.Handle()), (Rect{0, 0, 1, 1}));
  expected = {{-35, -30, 30, 32}, {-35, 117, 30, 0}, {-35, -2, 30, 122}, {1, -2, 361, 20}};
  EXPECT_EQ(ChildRects(panel.Handle()), expected);

  // And back, as if nothing had happened in between.
  panel.resize(397, 600);
  expected = {{361, 569, 30, 32}, {361, 117, 30, 452}, {361, -2, 30, 122}, {1, -2, 361, 600}};
  EXPECT_EQ(ChildRects(panel.Handle()), expected);

  // The browser fills its host.
  fake_browser::ClearLog();
  panel.resize(397, 300);
  EXPECT_EQ(CountLines("IOleInPlaceObject::SetObjectRects 0,0,361,300 0,0,361,300"), 1u);
}

TEST_F(Forms, StripResizeStretchesTheFiller) {
  CompactMode strip;
  strip.resize(33, 994);
  std::vector<Rect> expected = {{0, 960, 40, 31}, {0, 125, 40, 838}, {0, 6, 40, 125}};
  EXPECT_EQ(ChildRects(strip.Handle()), expected);
  strip.resize(33, 130);
  expected = {{0, 96, 40, 31}, {0, 125, 40, 0}, {0, 6, 40, 125}};
  EXPECT_EQ(ChildRects(strip.Handle()), expected);
}

TEST_F(Forms, SetLocationMovesWithoutActivating) {
  Form1 panel;
  CompactMode strip;
  HWND before = GetForegroundWindow();
  // Negative and far-off coordinates are accepted as given; an unchanged foreground window shows
  // the move did not activate either form.
  panel.setLocation(1280, 5);
  strip.setLocation(-3, 700);
  RECT r;
  GetWindowRect(panel.Handle(), &r);
  EXPECT_EQ(r.left, 1280);
  EXPECT_EQ(r.top, 5);
  GetWindowRect(strip.Handle(), &r);
  EXPECT_EQ(r.left, -3);
  EXPECT_EQ(r.top, 700);
  EXPECT_EQ(GetForegroundWindow(), before);
}

TEST_F(Forms, PanelClicksOnTabAndFillerAreReadOnce) {
  Form1 panel;
  const std::vector<HWND> boxes = Children(panel.Handle());  // end piece, filler, tab
  EXPECT_FALSE(panel.isButtonClicked());

  // Two clicks before reading still give one true: the click is a flag, not a count, and reading
  // clears it.
  Click(boxes[2]);
  Click(boxes[2]);
  EXPECT_TRUE(panel.isButtonClicked());
  EXPECT_FALSE(panel.isButtonClicked());

  Click(boxes[1]);
  EXPECT_TRUE(panel.isButtonClicked());

  // The end piece has no click.
  Click(boxes[0]);
  EXPECT_FALSE(panel.isButtonClicked());
}

TEST_F(Forms, StripClicksOnAnyImageAreReadOnce) {
  CompactMode strip;
  // Each of the strip's three boxes raises a click on its own.
  for (HWND box : Children(strip.Handle())) {
    Click(box);
    EXPECT_TRUE(strip.isButtonClicked());
    EXPECT_FALSE(strip.isButtonClicked());
  }
}

TEST_F(Forms, PanelHostsTheBrowserInPlaceAndNavigatesOnlyOnceShown) {
  Form1 panel;
  HWND host = BrowserHost(panel);
  ASSERT_TRUE(host);
  const std::vector<std::string> log = fake_browser::Log();
  const std::vector<std::string> expected = {
      "object created",
      "IOleObject::SetClientSite site",
      "site DLControl no IDispatch",
      "IOleObject::DoVerb -5 rect=0,0,353,459",
      "site CanInPlaceActivate 0x00000000",
      "site OnInPlaceActivate 0x00000000",
      "site GetWindow 0x00000000 (the verb's parent)",
      "site GetWindowContext 0x00000000 position=0,0,353,459 clip=0,0,353,459",
  };
  // Only the opening entries are checked, in order; what the browser logs after them is left free.
  ASSERT_GE(log.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + expected.size()), expected);
  // Creating the panel hosts the browser but navigates nowhere until the panel is shown.
  EXPECT_TRUE(fake_browser::NavigatedAddresses().empty());

  panel.Show();
  EXPECT_EQ(fake_browser::NavigatedAddresses(), std::vector<std::string>{"http://x/"});
  // A second Show does not navigate again.
  panel.Show();
  EXPECT_EQ(fake_browser::NavigatedAddresses().size(), 1u);

  forms::Uri page;
  ASSERT_TRUE(forms::Uri::TryCreate(L"http://127.0.0.1:6666/winamp.php?musica=a%20b&t=\u00e7", page));
  panel.setUrl(page);
  const std::vector<std::string> navigated = fake_browser::NavigatedAddresses();
  ASSERT_EQ(navigated.size(), 2u);
  // The escape %20 reaches the browser unchanged, while the non-ASCII character arrives as its
  // UTF-8 bytes.
  EXPECT_EQ(navigated[1], "http://127.0.0.1:6666/winamp.php?musica=a%20b&t=\xC3\xA7");
  panel.Close();
}

TEST_F(Forms, BrowserIsAskedForNoBorderAroundThePageAndThemedContentOnlyWithVisualStyles) {
  // No outer 3D border, no script while inactive, flat scroll bars...
  const unsigned kFlags = 0x200000 | 0x10 | 0x80;
  const unsigned kTheme = 0x40000, kNoTheme = 0x80000;
  // Theme properties are process-wide, so they are saved here and restored after the loop.
  const DWORD saved = GetThemeAppProperties();
  struct Case {
    DWORD appProperties;
    unsigned flags;
  } cases[] = {
      {STAP_ALLOW_NONCLIENT | STAP_ALLOW_CONTROLS | STAP_ALLOW_WEBCONTENT, kFlags | kTheme},
      {STAP_ALLOW_NONCLIENT | STAP_ALLOW_CONTROLS, kFlags | kNoTheme},
  };
  for (const Case &c : cases) {
    SetThemeAppProperties(c.appProperties);
    fake_browser::ClearLog();
    { Form1 panel; }
    char expected[64];
    snprintf(expected, sizeof expected, "site GetHostInfo flags=0x%X", c.flags);
    EXPECT_EQ(fake_browser::LinesWith("GetHostInfo"), std::vector<std::string>{expected});
  }
  SetThemeAppProperties(saved);
}

TEST_F(Forms, SiteIsGivenBackWhenTheBrowserCouldNotBeMade) {
  // With no OLE object from the browser, no fake object stays alive, yet the panel still holds its
  // site until Close gives it back.
  fake_browser::SetOptions(FB_NO_FETCH | FB_NO_OLEOBJECT);
  Form1 panel;
  EXPECT_EQ(fake_browser::LiveObjects(), 0);
  EXPECT_EQ(forms::BrowserSite::Alive(), 1);
  panel.Close();
  EXPECT_EQ(forms::BrowserSite::Alive(), 0);
}

TEST_F(Forms, AddressGivenBeforeShowingIsTheOneShown) {
  Form1 panel;
  forms::Uri page;
  ASSERT_TRUE(forms::Uri::TryCreate(L"http://127.0.0.1/first", page));
  panel.setUrl(page);
  // An address set before Show is only stored; Show then navigates to it instead of the default.
  EXPECT_TRUE(fake_browser::NavigatedAddresses().empty());
  panel.Show();
  EXPECT_EQ(fake_browser::NavigatedAddresses(), std::vector<std::string>{"http://127.0.0.1/first"});
}

TEST_F(Forms, KeysForTheBrowserAreOfferedToItFirst) {
  fake_browser::SetOptions(FB_NO_FETCH | FB_ACCEPT_KEYS);
  Form1 panel;
  panel.Show();
  HWND host = BrowserHost(panel);
  HWND browserWindow = GetWindow(host, GW_CHILD);
  ASSERT_TRUE(browserWindow);
  fake_browser::ClearLog();

  // Only the key posted to the browser's own window is offered to TranslateAccelerator; the one
  // posted to the panel's window is not.
  PostMessageW(browserWindow, WM_KEYDOWN, 'C', 0);
  PostMessageW(panel.Handle(), WM_KEYDOWN, 'D', 0);
  forms::Application::DoEvents();
  EXPECT_EQ(fake_browser::LinesWith("TranslateAccelerator"),
            std::vector<std::string>{"IOleInPlaceActiveObject::TranslateAccelerator 0x100 0x43"});
}

TEST_F(Forms, ClosingRaisesClosedReleasesTheBrowserAndLaterCallsDoNothing) {
  {
    Form1 panel;
    panel.Show();
    EXPECT_FALSE(panel.isClosed());
    panel.Close();
    EXPECT_TRUE(panel.isClosed());
    // Close drops the handle and releases the browser, its site references and the site itself.
    EXPECT_EQ(panel.Handle(), nullptr);
    EXPECT_EQ(CountLines("IOleObject::Close 1"), 1u);
    EXPECT_EQ(fake_browser::HeldSiteReferences(), 0);
    EXPECT_EQ(fake_browser::LiveObjects(), 0);
    EXPECT_EQ(forms::BrowserSite::Alive(), 0);

    // After Close every call, a second Close included, is ignored: nothing reaches the browser
    // log.
    fake_browser::ClearLog();
    panel.setLocation(10, 10);
    panel.resize(397, 600);
    forms::Uri page;
    ASSERT_TRUE(forms::Uri::TryCreate(L"http://127.0.0.1/", page));
    panel.setUrl(page);
    panel.Show();
    panel.Close();
    EXPECT_TRUE(panel.isClosed());
    EXPECT_TRUE(fake_browser::Log().empty());
  }
  // A panel that is simply destroyed gives everything back too.
  { Form1 panel; }
  EXPECT_EQ(fake_browser::HeldSiteReferences(), 0);
  EXPECT_EQ(fake_browser::LiveObjects(), 0);
}

TEST_F(Forms, StripClosedByTheUserIgnoresLaterCalls) {
  CompactMode strip;
  strip.Show();
  HWND window = strip.Handle();
  // Alt+F4 arrives as the system command to close.
  SendMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(strip.Handle(), nullptr);
  // Each of these calls must simply return on a strip whose window is gone.
  strip.setLocation(0, 0);
  strip.resize(33, 130);
  EXPECT_FALSE(strip.isButtonClicked());
  strip.Close();
  strip.Show();
}

TEST_F(Forms, PanelClosedByTheUserRaisesClosed) {
  Form1 panel;
  panel.Show();
  // Posted, so the panel is not closed until DoEvents dispatches the WM_CLOSE.
  PostMessageW(panel.Handle(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(panel.isClosed());
  forms::Application::DoEvents();
  EXPECT_TRUE(panel.isClosed());
}

}  // namespace

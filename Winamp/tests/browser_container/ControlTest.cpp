// HTMLControl's own rules that need no browser control: the end of its life,
// the busy answer without a browser, layout, the external object and the
// keys that belong to the media library.
#include <gtest/gtest.h>

#include "BrowserClassOverride.h"
#include "browser/HTMLControl.h"
#include "OleScope.h"
#include "RecordingControl.h"

namespace {

// Raises the counter that the fixture owns when the control is deleted, so a test can see whether
// its final Release really destroyed the object.
class CountingControl : public RecordingControl {
 public:
  explicit CountingControl(int *destroyed) : destroyed(destroyed) {}
  ~CountingControl() override { ++*destroyed; }

 private:
  int *destroyed;
};

// An IDispatch that only counts its references: the player's scripting object.
class CountedDispatch : public IDispatch {
 public:
  // Starts at 1 for the test's own reference, so a value of 2 means the control is holding one
  // more.
  LONG references = 1;
  STDMETHODIMP QueryInterface(REFIID, void **out) override {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++references; }
  // Only counts: the object lives on the test's stack and is never deleted.
  STDMETHODIMP_(ULONG) Release() override { return --references; }
  STDMETHODIMP GetTypeInfoCount(UINT *) override { return E_NOTIMPL; }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo **) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR *, UINT, LCID, DISPID *) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS *, VARIANT *, EXCEPINFO *, UINT *) override {
    return E_NOTIMPL;
  }
};

// With a parent the window is a visible child, which is what the library-key routing needs.
// Without one it is a popup that serves as a top-level host.
HWND MakeWindow(HWND parent, int width, int height) {
  const DWORD style = parent ? WS_CHILD | WS_VISIBLE : WS_POPUP;
  return CreateWindowExW(0, L"STATIC", L"", style, 0, 0, width, height, parent, nullptr, nullptr, nullptr);
}

// Sends real keyboard input, so that GetAsyncKeyState, and with it the control's modifier check,
// sees the key as held.
void PressKey(WORD key, bool down) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
  SendInput(1, &input, sizeof input);
}

class ControlWithoutBrowser : public ::testing::Test {
 protected:
  void SetUp() override {
    control = new CountingControl(&destroyed);
    TakeQuitMessage();
  }
  // When a test has not destroyed the control, the browser is closed and references are released
  // until the destructor runs. The last Release posts WM_QUIT, which is then taken off the queue.
  void TearDown() override {
    if (destroyed == 0) {
      control->CloseBrowser();
      while (destroyed == 0) control->Release();
    }
    TakeQuitMessage();
  }

  OleScope ole;
  BrowserClassOverride noBrowser{RefusingFactory()};
  int destroyed = 0;
  CountingControl *control = nullptr;
};

TEST_F(ControlWithoutBrowser, LastReleaseDeletesAndPostsQuitOnTheCallingThread) {
  ASSERT_FALSE(control->HasControl());
  static_cast<IDispatch *>(control)->AddRef();
  static_cast<IOleControlSite *>(control)->AddRef();
  // One reference from construction plus the two AddRefs makes 3.
  EXPECT_EQ(3, control->Count());

  // Every interface's Release counts on the one counter.
  EXPECT_EQ(2u, static_cast<IDocHostUIHandler *>(control)->Release());
  EXPECT_EQ(1u, static_cast<IOleInPlaceFrame *>(control)->Release());
  EXPECT_EQ(0, destroyed);
  EXPECT_EQ(-1, TakeQuitMessage()) << "nothing posted before the last reference";

  EXPECT_EQ(0u, static_cast<IDispatch *>(control)->Release());
  EXPECT_EQ(1, destroyed);
  EXPECT_EQ(0, TakeQuitMessage());
}

TEST_F(ControlWithoutBrowser, NoBrowserCountsAsBusyAndNavigatesNowhere) {
  // Without a browser the ready state is 0, and IsBusy reports busy.
  EXPECT_EQ(0, control->GetReadyState());
  EXPECT_TRUE(control->IsBusy());
  control->Navigate("http://127.0.0.1:1/");
  control->Navigate("");
  control->Navigate(nullptr);
  control->PreNavigateError(L"http://127.0.0.1:1/");
  // Neither navigation, an empty or null address, nor a navigation error creates a browser, so the
  // busy answer stays the same.
  EXPECT_TRUE(control->IsBusy()) << "still busy: a navigation asked for does not make a browser";
}

TEST_F(ControlWithoutBrowser, FitToParentUsesTheMarginsAndDoesNotClamp) {
  // A null control and a control with no host window are both accepted, and the second leaves the
  // rectangle empty.
  FitToParent(nullptr);
  FitToParent(control);  // no host window yet
  RECT untouched = control->ObjectRect();
  EXPECT_TRUE(IsRectEmpty(&untouched));

  const struct {
    int width, height;
    RECT expected;
  } rows[] = {
      {400, 300, {0, 2, 397, 299}},
      {2, 300, {0, 2, -1, 299}},
      {10, 1, {0, 2, 7, 0}},
  };
  for (const auto &row : rows) {
    HWND host = MakeWindow(nullptr, row.width, row.height);
    control->SetHostWindow(host);
    FitToParent(control);
    RECT placed = control->ObjectRect();
    EXPECT_TRUE(EqualRect(&row.expected, &placed))
        << row.width << "x" << row.height << " gave " << placed.left << "," << placed.top << "," << placed.right
        << "," << placed.bottom;
    DestroyWindow(host);
  }
}

TEST_F(ControlWithoutBrowser, FirstCompletionClearsTheFlagOnce) {
  HWND host = MakeWindow(nullptr, 400, 300);
  control->SetHostWindow(host);
  // The first completion lays the control out with the same margins as FitToParent.
  control->PreNavigateComplete2();
  RECT placed = control->ObjectRect();
  RECT fitted{0, 2, 397, 299};
  EXPECT_TRUE(EqualRect(&fitted, &placed)) << "laid out at the first completion";

  control->SetLocation(1, 1, 1, 1);
  control->PreNavigateComplete2();
  placed = control->ObjectRect();
  // Left 1, top 1, width 1 and height 1 give {1,1,2,2}. The second completion did not refit.
  RECT moved{1, 1, 2, 2};
  EXPECT_TRUE(EqualRect(&moved, &placed)) << "a later completion leaves the layout alone";
  DestroyWindow(host);
}

// Only a page on the site gets the external object, and without a browser
// there is no page at all.
TEST_F(ControlWithoutBrowser, ExternalIsHeldButNotHandedOutWithoutAPage) {
  CountedDispatch player;
  control->SetExternal(&player, "127.0.0.1");
  // SetExternal added one reference that the control keeps.
  EXPECT_EQ(2, player.references) << "the control holds the object";
  IDocHostUIHandler *handler = control;
  IDispatch *out = reinterpret_cast<IDispatch *>(0x1);
  // Success with a null object: with no browser no page is on the site, so nothing is handed out
  // and no reference is added.
  EXPECT_EQ(S_OK, handler->GetExternal(&out));
  EXPECT_EQ(nullptr, out);
  EXPECT_EQ(E_POINTER, handler->GetExternal(nullptr));
  EXPECT_EQ(2, player.references);
  // Clearing the external object gives back the control's reference.
  control->SetExternal(nullptr, nullptr);
  EXPECT_EQ(1, player.references);
}

TEST_F(ControlWithoutBrowser, KeysWithAltOrCtrlGoToTheLibraryWindow) {
  HWND library = MakeWindow(nullptr, 500, 400);
  HWND view = MakeWindow(library, 400, 300);
  control->SetHostWindow(view);
  IDocHostUIHandler *handler = control;
  MSG key{};
  key.hwnd = view;
  key.message = WM_KEYDOWN;
  key.wParam = 'C';
  key.lParam = 0x002E0001;
  // Takes one key message posted to the library window, the view's parent, so the test can see
  // what the control forwarded.
  auto takePosted = [&](MSG *posted) {
    return PeekMessageW(posted, library, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE) != FALSE;
  };
  MSG posted;
  // Clears any key messages already queued for the library window, so the checks below see only
  // forwarded ones.
  while (takePosted(&posted)) {
  }

  EXPECT_EQ(E_NOTIMPL, handler->TranslateAccelerator(&key, nullptr, 0)) << "a plain key is the browser's";
  EXPECT_FALSE(takePosted(&posted));

  // Ctrl and Alt are each held in turn. With either down, the key goes to the library window as
  // posted with its original wParam and lParam, and the browser is told it was handled.
  for (WORD modifier : {WORD(VK_CONTROL), WORD(VK_MENU)}) {
    SCOPED_TRACE(modifier);
    PressKey(modifier, true);
    ASSERT_TRUE(GetAsyncKeyState(modifier) & 0x8000) << "the test bed cannot hold a key down";
    EXPECT_EQ(S_OK, handler->TranslateAccelerator(&key, nullptr, 0));
    ASSERT_TRUE(takePosted(&posted));
    EXPECT_EQ(UINT(WM_KEYDOWN), posted.message);
    EXPECT_EQ(WPARAM('C'), posted.wParam);
    EXPECT_EQ(LPARAM(0x002E0001), posted.lParam);

    // A view without a parent has nowhere to send it: the browser keeps it.
    control->SetHostWindow(library);
    EXPECT_EQ(E_NOTIMPL, handler->TranslateAccelerator(&key, nullptr, 0));
    control->SetHostWindow(view);
    PressKey(modifier, false);
    while (takePosted(&posted)) {
    }
  }
  DestroyWindow(library);
}

}  // namespace

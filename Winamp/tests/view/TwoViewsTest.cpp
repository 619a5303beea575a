// Two views open at once: each dialog's requests go to its own browser
// thread, the newer view follows the track changes, and once it is closed
// the older one does again.
#include <windows.h>

#include "ViewFixture.h"

namespace view_test {
namespace {

// The rectangle each fit gave a browser since the log was last cleared.
std::vector<std::string> Fits() {
  std::vector<std::string> fits;
  for (const std::string &line : fake_browser::LinesWith("IOleInPlaceObject::SetObjectRects "))
    fits.push_back(line.substr(line.rfind(' ') + 1));
  return fits;
}

void Resize(HWND view, int width, int height) {
  SetWindowPos(view, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
}

TEST_F(ViewTest, TwoViewsEachGetTheirOwnRequests) {
  HWND older = host.OpenView();
  ASSERT_NE(older, nullptr);
  ASSERT_TRUE(WaitForFakeLog(1, "event DocumentComplete"));
  HWND newer = host.OpenView();
  ASSERT_NE(newer, nullptr);
  ASSERT_TRUE(WaitForFakeLog(2, "event DocumentComplete"));
  ASSERT_EQ(fake_browser::LiveObjects(), 2);

  // Sizes of their own, which show in the rectangle each browser is given.
  fake_browser::ClearLog();
  Resize(older, 400, 300);
  ASSERT_TRUE(WaitForFakeLog(1, "SetObjectRects"));
  Resize(newer, 600, 500);
  ASSERT_TRUE(WaitForFakeLog(2, "SetObjectRects"));
  host.PumpFor(200);
  EXPECT_EQ(Fits(), (std::vector<std::string>{"0,2,397,299", "0,2,597,499"}));

  // One track page, for the newer view.
  fake_browser::ClearLog();
  host.player.SetTrack("C:\\Music\\both.mp3", "Both", "Band", 1);
  host.SendToPlayer(WM_USER, 0, kNewTrack);
  ASSERT_TRUE(WaitForFakeLog(1, "IWebBrowser2::Navigate "));
  host.PumpFor(300);
  EXPECT_EQ(fake_browser::NavigatedAddresses().size(), 1u);

  // Without the newer view the older one follows the player and its own size.
  host.CloseView(newer);
  ASSERT_TRUE(host.PumpUntil([] { return fake_browser::LiveObjects() == 1; }, 10000));
  fake_browser::ClearLog();
  host.player.SetTrack("C:\\Music\\older.mp3", "Older", "Band", 2);
  host.SendToPlayer(WM_USER, 0, kNewTrack);
  ASSERT_TRUE(WaitForFakeLog(1, "IWebBrowser2::Navigate ")) << "the older view got no track page";
  EXPECT_EQ(fake_browser::NavigatedAddresses(),
            std::vector<std::string>{LyricsAddress("&player_version=5.9.2&t=Older&musica=Older&artista=Band"
                                                   "&segundos=2")});
  Resize(older, 300, 200);
  ASSERT_TRUE(WaitForFakeLog(1, "SetObjectRects"));
  EXPECT_EQ(Fits(), std::vector<std::string>{"0,2,297,199"});
}

}  // namespace
}  // namespace view_test

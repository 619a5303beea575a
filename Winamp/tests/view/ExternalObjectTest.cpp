// The page's external object: pages on the site get the player's scripting
// object, and what they get works from the browser thread (the call reaches
// the object on the player's own thread); a page on another host, which a
// user followed from the site, gets none. The fake asks for the object and
// calls it at every completed page, as a page's script would.
#include <windows.h>

#include "FakeBrowserApi.h"
#include "ViewFixture.h"

namespace view_test {
namespace {

std::wstring Wide(const std::string &text) { return std::wstring(text.begin(), text.end()); }

TEST_F(ViewTest, OnlyPagesOnTheSiteGetThePlayersObject) {
  fake_browser::SetOptions(FB_PAGE_USES_EXTERNAL);
  const LONG references = host.scripting.References();
  SiteStub elsewhere;  // another host: loopback, on a port of its own
  ASSERT_TRUE(elsewhere.Start());
  const std::string other = "http://127.0.0.1:" + std::to_string(elsewhere.Port()) + "/elsewhere.html";
  const std::string back = LyricsAddress("&t=back");

  OpenViewAndWaitForFirstPage();
  ASSERT_TRUE(WaitForFakeLog(1, "page external Invoke"));
  ASSERT_EQ(fake_browser::FollowLink(Wide(other).c_str()), S_OK);
  ASSERT_TRUE(WaitForFakeLog(2, "page GetExternal"));
  ASSERT_EQ(fake_browser::FollowLink(Wide(back).c_str()), S_OK);
  ASSERT_TRUE(WaitForFakeLog(2, "page external Invoke"));

  EXPECT_EQ(fake_browser::LinesWith("page GetExternal"),
            (std::vector<std::string>{"page GetExternal " + HomeAddress() + " 0x00000000 object",
                                      "page GetExternal " + other + " 0x00000000 none",
                                      "page GetExternal " + back + " 0x00000000 object"}));
  // Each call came back with the object's answer, and ran on the player's thread.
  EXPECT_EQ(fake_browser::LinesWith("page external Invoke"),
            std::vector<std::string>(2, "page external Invoke 0x00000000 " +
                                            std::to_string(winamp_host::CountingDispatch::kValue)));
  EXPECT_EQ(host.scripting.InvokeThreads(), std::vector<DWORD>(2, host.HostThread()));

  CloseViewAndWait();
  EXPECT_EQ(host.scripting.References(), references) << "a reference on the player's object was kept";
}

}  // namespace
}  // namespace view_test

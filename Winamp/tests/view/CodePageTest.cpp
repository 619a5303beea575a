// On a double-byte code page (932 here) two bytes of the address make one
// UTF-16 character: the browser gets exactly the characters converted.
#include <windows.h>

#include "ViewFixture.h"

namespace view_test {
namespace {

TEST_F(ViewTest, DoubleByteTitlesReachTheBrowserWhole) {
  ASSERT_EQ(GetACP(), 932u) << "this program must run in a Japanese locale";
  host.player.version = "5.6";
  // Hiragana a, i and u in code page 932; no byte of them is one the encoder escapes.
  host.player.SetTrack("C:\\Music\\aiu.mp3", "\x82\xA0\x82\xA2", "\x82\xA4", 60);
  ASSERT_NE(host.OpenView(), nullptr);
  ASSERT_TRUE(WaitForSiteRequests(1));

  // The fake writes what it got as UTF-8.
  const std::string expected = LyricsAddress("&player_version=5.6&t=\xE3\x81\x82\xE3\x81\x84"
                                             "&musica=\xE3\x81\x82\xE3\x81\x84&artista=\xE3\x81\x86&segundos=60");
  EXPECT_EQ(fake_browser::NavigatedAddresses(), std::vector<std::string>{expected});
  EXPECT_EQ(site.Addresses(), std::vector<std::string>{expected});
}

}  // namespace
}  // namespace view_test

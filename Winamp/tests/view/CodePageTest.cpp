// On a double-byte code page (932 here) each double-byte character of a title
// or artist reaches the browser escaped whole, whether its second byte has the
// value of a backslash (0x5C) or not, a lead byte that ends a value (a tag cut
// in the middle of a character) reaches it escaped alone, and a folder or file
// name holding such a character still finds the track's data.
#include <windows.h>

#include "ViewFixture.h"

namespace view_test {
namespace {

TEST_F(ViewTest, DoubleByteTitlesReachTheBrowserEscapedWhole) {
  ASSERT_EQ(GetACP(), 932u) << "this program must run in a Japanese locale";
  host.player.version = "5.6";
  // The player cuts a value to its 511 bytes and a NUL, here in the middle of あ.
  const std::string filled = std::string(510, 'a') + "\x82\xA0";
  const std::string filledEncoded = std::string(510, 'a') + "%82";
  const struct {
    std::string path, title, artist, query;
  } tracks[] = {
      // 表 (0x95 0x5C) in the folder, the file name and the title; ソ (0x83 0x5C) and あ (0x82 0xA0).
      {"C:\\\x95\x5C\\\x95\x5C.mp3", "\x95\x5C", "\x83\x5C\x82\xA0",
       "&t=%95%5C&musica=%95%5C&artista=%83%5C%82%A0&segundos=60"},
      // Hiragana あいう: no byte of theirs is one the single-byte table escapes.
      {"C:\\Music\\aiu.mp3", "\x82\xA0\x82\xA2", "\x82\xA4", "&t=%82%A0%82%A2&musica=%82%A0%82%A2&artista=%82%A4&segundos=60"},
      // Single-byte characters beside them keep their own escapes.
      {"C:\\Music\\mixed.mp3", "A \x95\x5C!", "AC/DC", "&t=A%20%95%5C%21&musica=A%20%95%5C%21&artista=AC%2FDC&segundos=60"},
      // A lead byte ending the title, the artist, and a value that filled the buffer.
      {"C:\\Music\\cut.mp3", "abc\x81", "Band", "&t=abc%81&musica=abc%81&artista=Band&segundos=60"},
      {"C:\\Music\\cut2.mp3", "Song", "xyz\xE3", "&t=Song&musica=Song&artista=xyz%E3&segundos=60"},
      {"C:\\Music\\long.mp3", filled, "Band",
       "&t=" + filledEncoded + "&musica=" + filledEncoded + "&artista=Band&segundos=60"},
  };
  OpenViewAndWaitForFirstPage();
  for (const auto &track : tracks) {
    SCOPED_TRACE(track.query);
    fake_browser::ClearLog();
    host.player.SetTrack(track.path, track.title, track.artist, 60);
    host.SendToPlayer(WM_USER, 0, kNewTrack);
    ASSERT_TRUE(WaitForFakeLog(1, "event DocumentComplete"));
    // The fake writes what it got as UTF-8: escapes only, nothing converted.
    EXPECT_EQ(fake_browser::NavigatedAddresses(),
              std::vector<std::string>{LyricsAddress("&player_version=5.6" + track.query)});
  }
  EXPECT_EQ(site.Addresses().size(), 1u + std::size(tracks));
  EXPECT_EQ(site.Addresses().back(), LyricsAddress("&player_version=5.6" + tracks[std::size(tracks) - 1].query));
}

}  // namespace
}  // namespace view_test

/*
 * Checks the two address builders against fixed strings. LyricsPageAddress must give a fixed head
 * (the configured host, the page, and the player and plugin_version keys) followed by
 * player_version, t, musica, artista and segundos, always in that order and always present. The
 * cases show that values are placed exactly as passed, so any encoding has to happen before the
 * call. HomePageAddress must give the same host with its own page and no query.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "address/LyricsAddress.h"

namespace {

// The head of every lyrics address built on host "lyrics.test"; each case below only spells out
// the tail after it.
const std::string kFixedPart = "http://lyrics.test/winamp.php?player=winamp&plugin_version=1.3";

TEST(LyricsPageAddress, AssemblesEveryKeyInOrder) {
  const struct {
    const char *version, *title, *titleAgain, *artist;
    int seconds;
    // Tail appended to kFixedPart; the INT_MIN and INT_MAX rows show the seconds written in full
    // signed decimal, e.g. -2147483648.
    std::string expectedTail;
  } cases[] = {
      {"5.6", "A%C3%A7%C3%A3o", "A%C3%A7%C3%A3o", "Rock%20%26%20Roll", 215,
       "&player_version=5.6&t=A%C3%A7%C3%A3o&musica=A%C3%A7%C3%A3o&artista=Rock%20%26%20Roll&segundos=215"},
      // Empty values keep their keys.
      {"", "", "", "", 0, "&player_version=&t=&musica=&artista=&segundos=0"},
      {"5.6", "", "", "", -1, "&player_version=5.6&t=&musica=&artista=&segundos=-1"},
      {"5.6", "a", "a", "b", INT_MIN, "&player_version=5.6&t=a&musica=a&artista=b&segundos=-2147483648"},
      {"5.6", "a", "a", "b", INT_MAX, "&player_version=5.6&t=a&musica=a&artista=b&segundos=2147483647"},
      {"5.6", "a", "a", "b", 7, "&player_version=5.6&t=a&musica=a&artista=b&segundos=7"},
      // The two title values are placed as given, each in its own key.
      {"5.6", "first", "second", "b", 1, "&player_version=5.6&t=first&musica=second&artista=b&segundos=1"},
      // The version text is not encoded.
      {"5.66 Full & Pro", "a", "a", "b", 1,
       "&player_version=5.66 Full & Pro&t=a&musica=a&artista=b&segundos=1"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(LyricsPageAddress("lyrics.test", c.version, c.title, c.titleAgain, c.artist, c.seconds),
              kFixedPart + c.expectedTail);
  }
}

TEST(LyricsPageAddress, HostWithPortIsTakenAsConfigured) {
  EXPECT_EQ(LyricsPageAddress("127.0.0.1:47613", "1", "t", "t", "a", 2),
            "http://127.0.0.1:47613/winamp.php?player=winamp&plugin_version=1.3"
            "&player_version=1&t=t&musica=t&artista=a&segundos=2");
}

TEST(HomePageAddress, HasNoQuery) {
  EXPECT_EQ(HomePageAddress("lyrics.test"), "http://lyrics.test/winamp_home.php");
  EXPECT_EQ(HomePageAddress("127.0.0.1:47613"), "http://127.0.0.1:47613/winamp_home.php");
}

}  // namespace

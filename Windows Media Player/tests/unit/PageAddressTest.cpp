#include <gtest/gtest.h>

#include <string>

#include "PageAddress.h"

namespace {

using pages::TrackPageParts;

const std::string kTrackPage = "http://lyrics.test/winamp.php";

// The parts come encoded (CSorvane::UrlEncode, tested with the encoder); the
// address only puts each under its key, in the site's order.
TEST(TrackPageAddress, KeysInOrderWithTheirValues) {
  const struct {
    TrackPageParts parts;
    std::string expectedQuery;
  } cases[] = {
      {{"P%C3%A9tala%2Emp3", "P%C3%A9tala", "215.5", "P%C3%A9tala", "AC%2FDC", "12.0.7601.17514"},
       "?a=P%C3%A9tala%2Emp3&t=P%C3%A9tala&segundos=215.5&musica=P%C3%A9tala&artista=AC%2FDC"
       "&player=wmp&player_version=12.0.7601.17514&plugin_version=1.3"},
      // Every query failed: every key stays, with nothing after it.
      {{}, "?a=&t=&segundos=&musica=&artista=&player=wmp&player_version=&plugin_version=1.3"},
      // Each value lands under its own key.
      {{"f", "n", "d", "t", "a", "v"},
       "?a=f&t=n&segundos=d&musica=t&artista=a&player=wmp&player_version=v&plugin_version=1.3"},
      // Nothing is encoded here: the duration and the version go in as the
      // player words them.
      {{"a%2Emp3", "n", "3:35.5 & 1/2", "t", "a", "12.0 Full & Pro%20"},
       "?a=a%2Emp3&t=n&segundos=3:35.5 & 1/2&musica=t&artista=a"
       "&player=wmp&player_version=12.0 Full & Pro%20&plugin_version=1.3"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(pages::TrackPageAddress("lyrics.test", c.parts), kTrackPage + c.expectedQuery)
        << "name: " << c.parts.name;
  }
}

TEST(TrackPageAddress, LongValuesAreKeptWhole) {
  const std::string::size_type kLetters = 60000;
  TrackPageParts parts;
  parts.fileName = std::string(kLetters, 'f');
  parts.name = std::string(kLetters, 'n');
  parts.title = std::string(kLetters, 'z');
  parts.playerVersion = "1";
  EXPECT_EQ(pages::TrackPageAddress("lyrics.test", parts),
            kTrackPage + "?a=" + parts.fileName + "&t=" + parts.name + "&segundos=&musica=" + parts.title +
                "&artista=&player=wmp&player_version=1&plugin_version=1.3");
}

TEST(HomePageAddress, NamesThePlayerTwice) {
  const struct {
    std::string host;
    std::string playerVersion;
    std::string expected;
  } cases[] = {
      {"lyrics.test", "12.0.7601.17514",
       "http://lyrics.test/winamp_home.php"
       "?player=wmp&plugin_version=1.3&player=wmp&player_version=12.0.7601.17514"},
      {"lyrics.test", "",
       "http://lyrics.test/winamp_home.php"
       "?player=wmp&plugin_version=1.3&player=wmp&player_version="},
      {"127.0.0.1:47613", "12.0 Full & Pro",
       "http://127.0.0.1:47613/winamp_home.php"
       "?player=wmp&plugin_version=1.3&player=wmp&player_version=12.0 Full & Pro"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(pages::HomePageAddress(c.host, c.playerVersion), c.expected);
  }
}

}  // namespace

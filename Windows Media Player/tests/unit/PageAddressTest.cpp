#include <gtest/gtest.h>

#include <string>

#include "CodePages.h"
#include "PageAddress.h"

namespace {

using pages::MediaTexts;

const pages::LeadBytes kSingleByte = unit_test::SingleByte();

const std::string kTrackPage = "http://lyrics.test/winamp.php";

std::string Repeat(const std::string &text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

TEST(TrackPageAddress, KeysInOrderWithTheirValues) {
  // Code page 1252 bytes: é 0xE9, ú 0xFA.
  const MediaTexts petala{"C:\\M\xFAsica\\P\xE9tala.mp3", "P\xE9tala", "AC/DC", "P\xE9tala",
                          "215.5"};
  const struct {
    MediaTexts media;
    std::string playerVersion;
    std::string expectedQuery;
  } cases[] = {
      {petala, "12.0.7601.17514",
       "?a=P%C3%A9tala%2Emp3&t=P%C3%A9tala&segundos=215.5&musica=P%C3%A9tala&artista=AC%2FDC"
       "&player=wmp&player_version=12.0.7601.17514&plugin_version=1.3"},
      // Every query failed: every key stays, with nothing after it.
      {{}, "", "?a=&t=&segundos=&musica=&artista=&player=wmp&player_version=&plugin_version=1.3"},
      // Each value lands under its own key.
      {{"u", "n", "a", "t", "d"}, "v",
       "?a=u&t=n&segundos=d&musica=t&artista=a&player=wmp&player_version=v&plugin_version=1.3"},
      // Reserved characters in the encoded values.
      {{"C:\\a&b=c?.mp3", "50% #1", "Simon & Garfunkel", "What?/Why+Not", ""}, "1",
       "?a=a%26b%3Dc%3F%2Emp3&t=50%25%20%231&segundos=&musica=What%3F%2FWhy%2BNot"
       "&artista=Simon%20%26%20Garfunkel&player=wmp&player_version=1&plugin_version=1.3"},
      // The duration and the version go in as the player words them.
      {{"a.mp3", "n", "a", "t", "3:35.5 & 1/2"}, "12.0 Full & Pro%20",
       "?a=a%2Emp3&t=n&segundos=3:35.5 & 1/2&musica=t&artista=a"
       "&player=wmp&player_version=12.0 Full & Pro%20&plugin_version=1.3"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(pages::TrackPageAddress("lyrics.test", c.media, c.playerVersion, kSingleByte),
              kTrackPage + c.expectedQuery)
        << "name: " << c.media.nomeMedia;
  }
}

TEST(TrackPageAddress, FileNameOfTheSource) {
  const struct {
    std::string urlMedia;
    std::string expectedA;
  } cases[] = {
      {"mms://server/media/clip.wmv", "clip%2Ewmv"},
      {"clip.wma", "clip%2Ewma"},
      {"C:\\Music\\", ""},
      {"C:\\dir/file.mp3", "dir%2Ffile%2Emp3"},
      {"C:/Music/Album\\track.mp3", "track%2Emp3"},
  };
  for (const auto &c : cases) {
    const MediaTexts media{c.urlMedia, "x", "", "", ""};
    const std::string address = pages::TrackPageAddress("lyrics.test", media, "", kSingleByte);
    EXPECT_EQ(address.substr(0, address.find("&t=x&")), kTrackPage + "?a=" + c.expectedA)
        << "source: " << c.urlMedia;
  }
}

TEST(TrackPageAddress, LongValuesAreKeptWhole) {
  const int kLetters = 20000;
  const MediaTexts media{std::string(kLetters, 'a') + "\\" + std::string(kLetters, '\xE9'),
                         Repeat("\xF1/", kLetters), "", std::string(kLetters, 'z'), ""};
  EXPECT_EQ(pages::TrackPageAddress("lyrics.test", media, "1", kSingleByte),
            kTrackPage + "?a=" + Repeat("%C3%A9", kLetters) +
                "&t=" + Repeat("%C3%B1%2F", kLetters) +
                "&segundos=&musica=" + std::string(kLetters, 'z') +
                "&artista=&player=wmp&player_version=1&plugin_version=1.3");
}

// Every encoded value, and the file name, is read in the code page given.
TEST(TrackPageAddress, DoubleByteTextsInCodePage932) {
  // "C:\表示.mp3", name and title "ソフト", artist "表".
  const MediaTexts media{"C:\\\x95\x5C\x8E\xA6.mp3", "\x83\x5C\x83\x74\x83\x67", "\x95\x5C",
                         "\x83\x5C\x83\x74\x83\x67", "60"};
  EXPECT_EQ(pages::TrackPageAddress("lyrics.test", media, "12", unit_test::CodePage932()),
            kTrackPage + "?a=%95%5C%8E%A6%2Emp3&t=%83%5C%83%74%83%67&segundos=60&musica=%83%5C%83%74%83%67"
                         "&artista=%95%5C&player=wmp&player_version=12&plugin_version=1.3");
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

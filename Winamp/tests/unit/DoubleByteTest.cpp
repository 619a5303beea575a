// Text in a double-byte ANSI code page (932 here): a trail byte is never a
// separator or a mark of its own, and a double-byte character is escaped
// whole, so that the lead byte cannot swallow the escape of its trail byte
// when the address is turned into UTF-16; a lead byte with no trail byte
// after it is escaped alone, so that it cannot swallow the next separator.
#include <gtest/gtest.h>

#include <string>

#include "address/LeadBytes.h"
#include "address/UrlEncode.h"
#include "address/PlaylistFileName.h"

namespace {

// Code page 932's lead bytes, in the layout the system reports them.
const unsigned char kRanges932[] = {0x81, 0x9F, 0xE0, 0xFC, 0, 0, 0, 0, 0, 0, 0, 0};
const LeadBytes kJapanese(kRanges932, sizeof kRanges932);
// A single-byte code page reports no range at all.
const unsigned char kNoRanges[12] = {};
const LeadBytes kWestern(kNoRanges, sizeof kNoRanges);

TEST(DoubleByteText, EachDoubleByteCharacterIsEscapedWhole) {
  const struct {
    std::string input;
    std::string expected;
  } cases[] = {
      {"\x95\x5C", "%95%5C"},                          // ends in a backslash byte
      {"\x83\x5C\x82\xA0", "%83%5C%82%A0"},            // ends in 0x5C, then one that does not
      {"\x82\x41", "%82%41"},                          // a trail byte with a letter's value
      {"A\x95\x5C B", "A%95%5C%20B"},                  // single-byte characters keep their table
      {"\xB1\xC7", "\xB1%C3%87"},                      // half-width katakana are single bytes
      {"A\x95", "A%95"},                               // a lead byte without its trail byte
      {"abc\x81", "abc%81"},                           // ... the lowest lead byte
      {"\xE3", "%E3"},                                 // ... no Latin letter in this code page
      {"\x82\xA0\x82", "%82%A0%82"},                   // ... after a whole character
      {"\x95\x5C\x5C", "%95%5C%5C"},                   // a real backslash after the character
  };
  for (const auto &c : cases) EXPECT_EQ(UrlEncode(c.input, kJapanese), c.expected) << c.input;
}

TEST(DoubleByteText, SingleByteCodePagesEncodeEveryByteByItself) {
  std::string allBytes;
  for (int value = 1; value < 256; ++value) allBytes += static_cast<char>(value);
  const std::string pairs[] = {allBytes, "\x95\x5C", "\x83\x5C\x82\xA0", "C:\\Music\\\x95\\a.mp3"};
  for (const std::string &text : pairs)
    EXPECT_EQ(UrlEncode(text, kWestern), UrlEncode(text)) << text;
  EXPECT_EQ(UrlEncode("\x95\x5C", kWestern), "\x95%5C");
}

TEST(DoubleByteText, FileNameAfterTheLastWholeSeparator) {
  const struct {
    const LeadBytes &codePage;
    std::string path;
    std::string name;
  } cases[] = {
      {kJapanese, "C:\\Music\\\x95\x5C.mp3", "\x95\x5C.mp3"},
      {kJapanese, "C:\\\x95\x5C\\a.mp3", "a.mp3"},
      {kJapanese, "C:\\Music\\\x83\x5C", "\x83\x5C"},
      {kJapanese, "http://host/\x95\x5C", "\x95\x5C"},
      {kJapanese, "\x95\x5C", "\x95\x5C"},
      {kJapanese, "a/b\\c", "c"},       // the backslash wins over a later slash
      {kJapanese, "a\\b/c", "b/c"},
      {kJapanese, "dir\\", ""},
      {kWestern, "C:\\Music\\\x95\\a.mp3", "a.mp3"},
      {kWestern, "C:\\Music\\\x95\x5C.mp3", ".mp3"},  // byte for byte, as before
      {kWestern, "x/y", "y"},
      {kWestern, "plain", "plain"},
  };
  for (const auto &c : cases) EXPECT_EQ(FileNameOfPath(c.path, c.codePage), c.name) << c.path;
}

}  // namespace

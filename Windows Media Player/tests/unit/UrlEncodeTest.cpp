#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "CodePages.h"
#include "UrlEncode.h"

namespace {

const pages::LeadBytes kSingleByte = unit_test::SingleByte();

std::string Bytes(std::initializer_list<unsigned char> bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// Every byte that is escaped, with its escape, written out from the published
// table rather than derived from the encoder.
std::map<unsigned char, std::string> PublishedEscapes() {
  std::map<unsigned char, std::string> escapes;
  const char marks[] = " !\"#$%&'()*+,-./:;<=>?@[\\]^`{|}~";
  for (int i = 0; marks[i] != '\0'; ++i) {
    char escape[4];
    std::snprintf(escape, sizeof escape, "%%%02X", static_cast<unsigned char>(marks[i]));
    escapes[static_cast<unsigned char>(marks[i])] = escape;
  }
  const std::pair<unsigned char, const char *> letters[] = {
      {0xC0, "%C3%80"}, {0xE0, "%C3%A0"}, {0xC1, "%C3%81"}, {0xE1, "%C3%A1"},
      {0xC2, "%C3%82"}, {0xE2, "%C3%A2"}, {0xC3, "%C3%83"}, {0xE3, "%C3%A3"},
      {0xC7, "%C3%87"}, {0xE7, "%C3%A7"}, {0xC8, "%C3%88"}, {0xE8, "%C3%A8"},
      {0xC9, "%C3%89"}, {0xE9, "%C3%A9"}, {0xCA, "%C3%8A"}, {0xEA, "%C3%AA"},
      {0xCC, "%C3%8C"}, {0xEC, "%C3%AC"}, {0xCD, "%C3%8D"}, {0xED, "%C3%AD"},
      {0xCE, "%C3%8E"}, {0xEE, "%C3%AE"}, {0xD1, "%C3%91"}, {0xF1, "%C3%B1"},
      {0xD2, "%C3%92"}, {0xF2, "%C3%B2"}, {0xD3, "%C3%93"}, {0xF3, "%C3%B3"},
      {0xD4, "%C3%94"}, {0xF4, "%C3%B4"}, {0xD5, "%C3%95"}, {0xF5, "%C3%B5"},
      {0xD9, "%C3%99"}, {0xF9, "%C3%B9"}, {0xDA, "%C3%9A"}, {0xFA, "%C3%BA"},
      {0xDB, "%C3%9B"}, {0xFB, "%C3%BB"},
  };
  for (const auto &letter : letters) escapes[letter.first] = letter.second;
  return escapes;
}

TEST(UrlEncode, EveryByteValueMatchesThePublishedTable) {
  const auto escapes = PublishedEscapes();
  ASSERT_EQ(escapes.size(), 70u) << "the test's own table is incomplete";

  std::string allBytes, allExpected;
  for (int value = 0; value < 256; ++value) {
    const std::string byte(1, static_cast<char>(value));
    const auto found = escapes.find(static_cast<unsigned char>(value));
    const std::string expected = found != escapes.end() ? found->second : byte;
    EXPECT_EQ(pages::UrlEncode(byte, kSingleByte), expected) << "byte 0x" << std::hex << value;
    EXPECT_EQ(pages::UrlEncodedLength(byte, kSingleByte), expected.size()) << "byte 0x" << std::hex << value;
    allBytes += byte;
    allExpected += expected;
  }
  // All 256 in one text (NUL included): each byte is encoded by itself, in order.
  EXPECT_EQ(pages::UrlEncode(allBytes, kSingleByte), allExpected);
}

std::string ByteRange(unsigned char first, unsigned char last) {
  std::string bytes;
  for (unsigned value = first; value <= last; ++value) bytes += static_cast<char>(value);
  return bytes;
}

TEST(UrlEncode, PublishedExamples) {
  const struct {
    std::string input;
    std::string expected;
  } cases[] = {
      {"", ""},
      {"AC/DC", "AC%2FDC"},
      {"a/b/c/d", "a%2Fb%2Fc%2Fd"},
      {" %-._", "%20%25%2D%2E_"},
      {"Rock & Roll", "Rock%20%26%20Roll"},
      // Escapes already in the input are escaped again.
      {"50%2F50", "50%252F50"},
      // ñ õ Ç (code page 1252) become UTF-8 escapes ...
      {Bytes({0xF1, 0xF5, 0xC7}), "%C3%B1%C3%B5%C3%87"},
      {Bytes({'S', 'e', 0xF1, 'o', 'r'}), "Se%C3%B1or"},
      // ... Ü ß ö pass as single bytes (the reference table escapes Ü).
      {Bytes({0xDC, 0xDF, 0xF6}), Bytes({0xDC, 0xDF, 0xF6})},
      // Letters this table adds to the reference one.
      {Bytes({0xC8, 0xCC, 0xCE, 0xD2, 0xD9, 0xDB}), "%C3%88%C3%8C%C3%8E%C3%92%C3%99%C3%9B"},
      // The euro sign 0x80 and the rest of 0x80-0xBF, control bytes, 0x7F.
      {ByteRange(0x80, 0xBF), ByteRange(0x80, 0xBF)},
      {ByteRange(0x00, 0x1F) + "\x7F", ByteRange(0x00, 0x1F) + "\x7F"},
      // Already UTF-8: the lead byte is taken as Latin-1, the trail byte passes.
      {Bytes({0xC3, 0xA7}), "%C3%83" + Bytes({0xA7})},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(pages::UrlEncode(c.input, kSingleByte), c.expected) << "input: " << c.input;
  }
}

// Code page 932: both bytes of a double-byte character are escaped, so that
// no lead byte is left raw before a "%"; single bytes follow the table.
TEST(UrlEncode, DoubleByteCharactersAreEscapedWhole) {
  const pages::LeadBytes leads = unit_test::CodePage932();
  const struct {
    std::string input;
    std::string expected;
  } cases[] = {
      // "ソフト": the trail byte of ソ is 0x5C, a backslash on its own.
      {"\x83\x5C\x83\x74\x83\x67", "%83%5C%83%74%83%67"},
      // "表示.mp3"
      {"\x95\x5C\x8E\xA6.mp3", "%95%5C%8E%A6%2Emp3"},
      // Lead bytes that the table lists as Latin-1 letters (0xE0, 0xE9) are
      // escaped as they are, with their trail bytes.
      {"\xE0\x40 \xE9\x5C", "%E0%40%20%E9%5C"},
      // Half-width katakana (0xA1-0xDF) are single bytes: the table holds.
      {"\xB1\xC9\xDB", "\xB1%C3%89%C3%9B"},
      // ASCII around them is encoded as ever.
      {"AC/DC \x82\xA0", "AC%2FDC%20%82%A0"},
      // A lead byte that ends the text is escaped alone.
      {"a\x83", "a%83"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(pages::UrlEncode(c.input, leads), c.expected) << "input: " << c.input;
    EXPECT_EQ(pages::UrlEncodedLength(c.input, leads), c.expected.size()) << "input: " << c.input;
  }
  // The same bytes in a single-byte code page: each byte by the table.
  EXPECT_EQ(pages::UrlEncode("\x83\x5C\x83\x74", kSingleByte), "\x83%5C\x83t");
}

}  // namespace

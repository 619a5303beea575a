#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "address/UrlEncode.h"

namespace {

std::string Bytes(std::initializer_list<unsigned char> bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// The escape of every byte that is escaped, written out by hand rather than
// derived from the encoder: the ASCII punctuation except the underscore, the
// space, and the Latin-1 letters that the site expects as UTF-8.
std::map<unsigned char, std::string> ExpectedEscapes() {
  std::map<unsigned char, std::string> escapes;
  const char marks[] = " !\"#$%&'()*+,-./:;<=>?@[\\]^`{|}~";
  for (int i = 0; marks[i] != '\0'; ++i) {
    char escape[4];
    std::snprintf(escape, sizeof escape, "%%%02X", static_cast<unsigned char>(marks[i]));
    escapes[static_cast<unsigned char>(marks[i])] = escape;
  }
  const std::pair<unsigned char, const char *> letters[] = {
      {0xC0, "%C3%80"}, {0xC1, "%C3%81"}, {0xC2, "%C3%82"}, {0xC3, "%C3%83"}, {0xC7, "%C3%87"},
      {0xC9, "%C3%89"}, {0xCA, "%C3%8A"}, {0xCD, "%C3%8D"}, {0xD3, "%C3%93"}, {0xD4, "%C3%94"},
      {0xD5, "%C3%95"}, {0xDA, "%C3%9A"}, {0xDC, "%C3%9C"}, {0xE0, "%C3%A0"}, {0xE1, "%C3%A1"},
      {0xE2, "%C3%A2"}, {0xE3, "%C3%A3"}, {0xE7, "%C3%A7"}, {0xE9, "%C3%A9"}, {0xEA, "%C3%AA"},
      {0xED, "%C3%AD"}, {0xF3, "%C3%B3"}, {0xF4, "%C3%B4"}, {0xF5, "%C3%B5"}, {0xFA, "%C3%BA"},
  };
  for (const auto &letter : letters) escapes[letter.first] = letter.second;
  return escapes;
}

TEST(UrlEncode, EveryByteValueIsEscapedOrPassedAsExpected) {
  const auto escapes = ExpectedEscapes();
  ASSERT_EQ(escapes.size(), 57u) << "the test's own table is incomplete";

  std::string allBytes, allExpected;
  for (int value = 0; value < 256; ++value) {
    const std::string byte(1, static_cast<char>(value));
    const auto found = escapes.find(static_cast<unsigned char>(value));
    const std::string expected = found != escapes.end() ? found->second : byte;
    EXPECT_EQ(UrlEncode(byte), expected) << "byte 0x" << std::hex << value;
    allBytes += byte;
    allExpected += expected;
  }
  // All 256 in one text (NUL included): each byte is encoded by itself, in order.
  EXPECT_EQ(UrlEncode(allBytes), allExpected);
}

TEST(UrlEncode, TitlesAndNames) {
  const struct {
    std::string input;
    std::string expected;
  } cases[] = {
      {"", ""},
      {"Rock & Roll", "Rock%20%26%20Roll"},
      {"It's 5%", "It%27s%205%25"},
      {"a_b-c.d~e", "a_b%2Dc%2Ed%7Ee"},
      {"50%2F50", "50%252F50"},
      {"AC/DC", "AC%2FDC"},
      {Bytes({0x41, 0xE7, 0xE3, 0x6F}), "A%C3%A7%C3%A3o"},
      {Bytes({'S', 0xE3, 'o', ' ', 'J', 'o', 0xE3, 'o'}), "S%C3%A3o%20Jo%C3%A3o"},
      {Bytes({0xF5}), "%C3%B5"},
      {Bytes({0xDC}), "%C3%9C"},
      {Bytes({0xFC}), Bytes({0xFC})},
      {Bytes({0x53, 0x65, 0xF1, 0x6F, 0x72}), Bytes({0x53, 0x65, 0xF1, 0x6F, 0x72})},
      // Already UTF-8: the lead byte is taken as Latin-1, the trail byte passes.
      {Bytes({0xC3, 0xA7}), "%C3%83" + Bytes({0xA7})},
      {Bytes({0x09}), Bytes({0x09})},
      {Bytes({0x7F}), Bytes({0x7F})},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(UrlEncode(c.input), c.expected) << "input: " << c.input;
  }
}

}  // namespace

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "PlayerText.h"

namespace {

// Their ANSI code pages: 1252 and 1251.
const LCID kEnglish = MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT);
const LCID kRussian = MAKELCID(MAKELANGID(LANG_RUSSIAN, SUBLANG_RUSSIAN_RUSSIA), SORT_DEFAULT);
const LCID kJapanese = MAKELCID(MAKELANGID(LANG_JAPANESE, SUBLANG_JAPANESE_JAPAN), SORT_DEFAULT);

// The conversions follow the calling thread's ANSI code page, which comes
// from its locale.
class PlayerText : public ::testing::Test {
 protected:
  void UseLocale(LCID locale, const char *codePage) {
    ASSERT_TRUE(SetThreadLocale(locale));
    char expected[8] = {};
    GetLocaleInfoA(locale, LOCALE_IDEFAULTANSICODEPAGE, expected, sizeof expected);
    ASSERT_STREQ(expected, codePage);
  }
  void SetUp() override { previous_ = GetThreadLocale(); }
  void TearDown() override { SetThreadLocale(previous_); }

 private:
  LCID previous_ = 0;
};

std::string Repeat(const std::string &text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

TEST_F(PlayerText, AnsiFromPlayerText) {
  const std::wstring longLatin(1000, L'\u00E9'), longJapanese(300, L'\u8868');
  const struct {
    LCID locale;
    const char *codePage;
    const wchar_t *text;
    std::string expected;
  } cases[] = {
      {kEnglish, "1252", L"P\u00E9tala", "P\xE9tala"},
      {kEnglish, "1252", L"\u20AC \u00D1", "\x80 \xD1"},
      // What the code page lacks becomes a question mark.
      {kEnglish, "1252", L"a\u4E2Db", "a?b"},
      {kRussian, "1251", L"\u0416\u0438\u0437\u043D\u044C", "\xC6\xE8\xE7\xED\xFC"},
      {kRussian, "1251", L"a\u4E2Db", "a?b"},
      // Only up to the first NUL.
      {kEnglish, "1252", L"ab\0cd", "ab"},
      {kEnglish, "1252", L"", ""},
      {kEnglish, "1252", nullptr, ""},
      // Longer than the texts a player usually gives.
      {kEnglish, "1252", longLatin.c_str(), std::string(1000, '\xE9')},
      {kJapanese, "932", longJapanese.c_str(), Repeat("\x95\x5C", 300)},
  };
  for (const auto &c : cases) {
    UseLocale(c.locale, c.codePage);
    EXPECT_EQ(pages::ThreadCodePage().Ansi(c.text), c.expected) << "expected: " << c.expected;
  }
}

TEST_F(PlayerText, AddressForTheBrowser) {
  const struct {
    LCID locale;
    const char *codePage;
    std::string text;
    std::wstring expected;
  } cases[] = {
      // Bytes the encoder passed unchanged reach the browser as their characters.
      {kEnglish, "1252", "a=\xDC\xDF\x80", L"a=\u00DC\u00DF\u20AC"},
      {kRussian, "1251", "a=\xC6", L"a=\u0416"},
      {kEnglish, "1252", "", L""},
      // Two bytes, one character: the string is as long as its characters.
      {kJapanese, "932", "a=\x95\x5C%20", L"a=\u8868%20"},
  };
  for (const auto &c : cases) {
    UseLocale(c.locale, c.codePage);
    BSTR converted = pages::ThreadCodePage().Bstr(c.text);
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(std::wstring(converted, SysStringLen(converted)), c.expected);
    SysFreeString(converted);
  }
}

// The bytes that start a double-byte character, from the thread's code page.
TEST_F(PlayerText, LeadBytes) {
  UseLocale(kEnglish, "1252");
  const pages::LeadBytes none = pages::ThreadCodePage().Leads();
  for (int value = 0; value < 256; ++value) EXPECT_FALSE(none.lead[value]) << value;

  UseLocale(kJapanese, "932");
  const pages::LeadBytes leads = pages::ThreadCodePage().Leads();
  for (int value = 0; value < 256; ++value) {
    const bool expected = (value >= 0x81 && value <= 0x9F) || (value >= 0xE0 && value <= 0xFC);
    EXPECT_EQ(leads.lead[value], expected) << value;
  }
}

}  // namespace

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "PlayerText.h"

namespace {

// Their ANSI code pages: 1252 and 1251.
const LCID kEnglish = MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT);
const LCID kRussian = MAKELCID(MAKELANGID(LANG_RUSSIAN, SUBLANG_RUSSIAN_RUSSIA), SORT_DEFAULT);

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

TEST_F(PlayerText, AnsiFromPlayerText) {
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
  };
  for (const auto &c : cases) {
    UseLocale(c.locale, c.codePage);
    EXPECT_EQ(pages::AnsiFromPlayerText(c.text), c.expected) << "expected: " << c.expected;
  }
}

TEST_F(PlayerText, WideFromAnsi) {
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
  };
  for (const auto &c : cases) {
    UseLocale(c.locale, c.codePage);
    EXPECT_EQ(pages::WideFromAnsi(c.text), c.expected);
  }
}

}  // namespace

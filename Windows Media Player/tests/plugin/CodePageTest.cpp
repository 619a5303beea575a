// In a double-byte code page (932 here) the second byte of a character may
// be "\" (0x5C): it is neither a separator of the file name nor escaped
// apart from its first byte, which would then swallow the "%" when the
// address is read back in that code page.
#include "PluginFixture.h"

namespace plugin_test {
namespace {

using Lines = std::vector<std::string>;

class PluginCodePage : public PluginTest {};

TEST_F(PluginCodePage, DoubleByteCharactersReachTheBrowserWhole) {
  ASSERT_EQ(GetACP(), 932u) << "this program must run in a Japanese locale";
  char threadCodePage[8] = {};
  GetLocaleInfoA(GetThreadLocale(), LOCALE_IDEFAULTANSICODEPAGE, threadCodePage, sizeof threadCodePage);
  ASSERT_STREQ(threadCodePage, "932");

  // "C:\音楽\表示.mp3"; name and title "ソフト", artist "表": 表 is 0x95 0x5C,
  // ソ 0x83 0x5C. Half-width katakana "ｱ" (0xB1) is a single byte.
  PlayerCore *core = NewCore({L"\u30BD\u30D5\u30C8", L"C:\\\u97F3\u697D\\\u8868\u793A.mp3", L"\u8868",
                              L"\u30BD\u30D5\u30C8\uFF71", L"60"});
  PluginUi *plugin = Subscribed(core);
  ASSERT_NE(plugin, nullptr);
  CreateWindowIn(plugin);
  EXPECT_EQ(Navigations(),
            Lines{TrackPage("a=%95%5C%8E%A6%2Emp3&t=%83%5C%83%74%83%67&segundos=60"
                            "&musica=%83%5C%83%74%83%67\xEF\xBD\xB1&artista=%95%5C&player=wmp&player_version=" +
                            std::string(kDefaultVersion) + "&plugin_version=1.3")});
  Finish(plugin);
  EXPECT_EQ(core->Release(), 0u);
}

}  // namespace
}  // namespace plugin_test

#include <gtest/gtest.h>

#include <string>

#include "UrlCheck.h"

namespace {

// The rules tests are built with FALLBACK_HOST "fallback.test".
const std::wstring kFallback = L"http://fallback.test/winamp.php?&a=&t=";

TEST(UrlCheck, FallbackUrlNamesTheBuiltInHost) {
  EXPECT_EQ(fallbackUrl(), kFallback);
  EXPECT_EQ(chooseTarget(kFallback), kFallback);
}

TEST(UrlCheck, ReceivedTextOrFallback) {
  const std::wstring long4999 = L"http://h/" + std::wstring(4999 - 9, L'a');
  ASSERT_EQ(long4999.size(), 4999u);
  const struct {
    std::wstring text;
    bool beginsHttp;  // veryfyUrl
    bool shown;       // the text itself is the target, else the fallback page
  } cases[] = {
      {L"http://h/p?q=1", true, true},
      {long4999, true, true},
      {L"http://h", true, true},
      {L"http://h?q", true, true},
      {L"http://h#top", true, true},
      {L"http://127.0.0.1:47613/winamp.php?&a=&t=", true, true},
      {L"http://h:1/", true, true},
      {L"http://h:65535/", true, true},
      {L"http://user:secret@h:8080/p", true, true},
      {L"http://[::1]:8080/p", true, true},
      {L"http://h/a b", true, true},                        // a space outside the host
      {L"http://b\u00FCcher.example/\u00E9t\u00E9", true, true},  // letters beyond ASCII
      {L"HTTP://h/", false, false},
      {L"Http://h/", false, false},
      {L"https://h/", false, false},
      {L"ftp://h/", false, false},
      {L"", false, false},
      {L"http:/", false, false},
      {L"http:/h/p", false, false},
      {L" http://h/", false, false},
      {L"http://", true, false},
      {L"http:///p", true, false},
      {L"http://?q=1", true, false},
      {L"http://user@/p", true, false},
      {L"http://:80/", true, false},
      {L"http://h:/", true, false},
      {L"http://h:0/", true, false},
      {L"http://h:65536/", true, false},
      {L"http://h:080a/", true, false},
      {L"http://h:-80/", true, false},
      {L"http://h:999999/", true, false},
      {L"http://h:80:81/", true, false},
      {L"http://[]/", true, false},
      {L"http://[::1/", true, false},
      {L"http://[::1]x/", true, false},
      {L"http://[::g]/", true, false},
      {L"http://h]/", true, false},
      {L"http://h h/", true, false},
      {L"http://h /", true, false},
      {L"http://h/p\x01", true, false},
      {L"http://h/p\tq", true, false},
      {L"http://h\r\n/", true, false},
      {L"http://h/\x7F", true, false},
      {L"http://h/\u0085", true, false},
      {std::wstring(L"http://h/p\0q", 12), true, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "\"" << c.text.substr(0, 60) << "\" (" << c.text.size()
                                    << " characters)");
    EXPECT_EQ(veryfyUrl(c.text), c.beginsHttp);
    EXPECT_EQ(chooseTarget(c.text), c.shown ? c.text : kFallback);
  }
}

}  // namespace

// Which received texts the panel shows, and which the fallback page replaces:
// the http check and the absolute address rule (forms/Uri.h), in one table.
#include <gtest/gtest.h>

#include <string>

#include "UrlCheck.h"
#include "forms/Uri.h"

namespace {

// The rules tests are built with FALLBACK_HOST "fallback.test".
const std::wstring kFallback = L"http://fallback.test/winamp.php?&a=&t=";

// chooseTarget is expected to report true for every text here. The address returned is either the
// text itself or the fallback that replaced it.
std::wstring shownFor(const std::wstring &text) {
  forms::Uri target;
  EXPECT_TRUE(chooseTarget(text, target));
  return target.AbsoluteUri();
}

// The fallback passes both checks itself, so shownFor returns it unchanged.
TEST(UrlCheck, FallbackUrlNamesTheBuiltInHost) {
  EXPECT_EQ(fallbackUrl(), kFallback);
  EXPECT_EQ(shownFor(kFallback), kFallback);
}

TEST(UrlCheck, ReceivedTextOrFallback) {
  const std::wstring long4999 = L"http://h/" + std::wstring(4999 - 9, L'a');
  ASSERT_EQ(long4999.size(), 4999u);
  // A host label of 63 letters, which the table accepts.
  const std::wstring label63(63, L'a');
  const struct {
    std::wstring text;
    bool beginsHttp;  // veryfyUrl
    bool absolute;    // forms::Uri::TryCreate; the text is shown when both hold
  } cases[] = {
      {L"http://h/p?q=1#f", true, true},
      {long4999, true, true},
      {L"http://x/", true, true},
      {L"http://h", true, true},
      {L"http://h?q", true, true},
      {L"http://h#top", true, true},
      {L"http://127.0.0.1:47613/winamp.php?&a=&t=", true, true},
      {L"http://h:0/", true, true},
      {L"http://h:/", true, true},  // the scheme's own port
      {L"http://h:1/", true, true},
      {L"http://h:65535/", true, true},
      {L"http://h:0080/", true, true},
      {L"http://user:secret@h:8080/p", true, true},
      {L"http://a@b@h/", true, true},  // the host follows the last '@'
      {L"http://[::1]:8080/p", true, true},
      {L"http://[::ffff:127.0.0.1]/", true, true},
      {L"http://my-host_1.example./", true, true},
      {L"http://" + label63 + L".example/", true, true},
      {L"http://h/a b", true, true},  // a space outside the host; the browser escapes it
      {L"http://b\u00FCcher.example/\u00E9t\u00E9", true, true},  // letters beyond ASCII
      {L"HTTP://h/", false, true},
      {L"Http://h/", false, true},
      {L"https://h/", false, false},
      {L"ftp://h/", false, false},
      {L"about:blank", false, false},
      {L"", false, false},
      {L"h/p", false, false},
      {L"http:", false, false},
      {L"http:/", false, false},
      {L"http:/h/p", false, false},
      {L"http:h/", false, false},
      {L" http://h/", false, false},
      {L"1http://h/", false, false},
      {L"http://", true, false},
      {L"http:///p", true, false},
      {L"http://?q=1", true, false},
      {L"http://user@/p", true, false},
      {L"http://:80/", true, false},
      {L"http://h:65536/", true, false},
      {L"http://h:999999/", true, false},
      {L"http://h:080a/", true, false},
      {L"http://h:8x/", true, false},
      {L"http://h:-80/", true, false},
      {L"http://h:80:81/", true, false},
      {L"http://[]/", true, false},
      {L"http://[1234]/", true, false},
      {L"http://[::1/", true, false},
      {L"http://[::1]x/", true, false},
      {L"http://[::g]/", true, false},
      {L"http://h]/", true, false},
      {L"http://h h/", true, false},
      {L"http://h /", true, false},
      {L"http://bad!host/", true, false},
      {L"http://h~x/", true, false},
      {L"http://h\\p/", true, false},
      {L"http://a..b/", true, false},
      {L"http://.h/", true, false},
      {L"http://h/p\x01", true, false},
      {L"http://h/p\tq", true, false},
      {L"http://h\r\n/", true, false},
      {L"http://h/\x7F", true, false},
      {L"http://h/\u0085", true, false},
      {std::wstring(L"http://h/p\0q", 12), true, false},
  };
  for (const auto &c : cases) {
    // The trace shows at most 60 characters, enough to tell rows apart without printing the
    // 4999-character one.
    SCOPED_TRACE(testing::Message() << "\"" << c.text.substr(0, 60) << "\" (" << c.text.size()
                                    << " characters)");
    EXPECT_EQ(veryfyUrl(c.text), c.beginsHttp);
    forms::Uri uri;
    EXPECT_EQ(forms::Uri::TryCreate(c.text, uri), c.absolute);
    // A rejected text leaves the fresh Uri empty, so AbsoluteUri is compared with an empty string.
    EXPECT_EQ(uri.AbsoluteUri(), c.absolute ? c.text : L"");
    EXPECT_EQ(shownFor(c.text), c.beginsHttp && c.absolute ? c.text : kFallback);
  }
}

// A failed TryCreate leaves the earlier address in place, while chooseTarget overwrites a target
// that already holds a valid address with the fallback when the text fails.
TEST(UrlCheck, FailureLeavesTheAddressAlone) {
  forms::Uri uri;
  ASSERT_TRUE(forms::Uri::TryCreate(L"http://kept/", uri));
  EXPECT_FALSE(forms::Uri::TryCreate(L"http://", uri));
  EXPECT_EQ(uri.AbsoluteUri(), L"http://kept/");
  forms::Uri target = uri;
  EXPECT_TRUE(chooseTarget(L"not an address", target));
  EXPECT_EQ(target.AbsoluteUri(), kFallback);
}

}  // namespace

// Which texts make an absolute address.
#include <gtest/gtest.h>

#include <string>

#include "forms/Uri.h"

namespace {

using forms::Uri;

// A row of the table: whether TryCreate accepts the text. An accepted text must also come back
// unchanged from AbsoluteUri.
struct Case {
  const wchar_t *text;
  bool absolute;
};

// Accepted rows cover userinfo, ports, bracketed IPv6, an empty port, a path with a space and a
// non-ASCII host. Rejected rows cover a missing scheme or host, ports above 65535, a space or
// backslash in the host, and control characters in the path.
const Case kCases[] = {
    {L"http://x/", true},
    {L"http://h/p?q=1#f", true},
    {L"http://127.0.0.1:6666/winamp.php?&a=&t=", true},
    {L"http://user@h:80/", true},
    {L"http://[::1]:8080/", true},
    {L"http://h", true},
    {L"http://h:/", true},
    {L"HTTP://h/", true},  // schemes compare without case here; the panel's own check does not
    {L"https://h/", true},
    {L"about:blank", true},
    {L"http://h/a b", true},  // the browser sends the space escaped
    {L"http://h\u00e9.example/", true},
    {L"", false},
    {L"h/p", false},
    {L"://h/", false},
    {L"1http://h/", false},
    {L"http:", false},
    {L"http:/", false},
    {L"http:h/", false},
    {L"http://", false},
    {L"http:///p", false},
    {L"http://:80/", false},
    {L"http://h:99999/", false},
    {L"http://h:65536/", false},
    {L"http://h:8x/", false},
    {L"http://h h/", false},
    {L"http://h\\p/", false},
    {L"http://h/\x01", false},
    {L"http://h/\n", false},
    {L"http://h/\x7f", false},
    {L"http://h/\x85", false},
    {L"http://[::1/", false},
    {L"http://[zz]/", false},
};

class UriTable : public testing::TestWithParam<Case> {};

TEST_P(UriTable, TryCreate) {
  const Case &c = GetParam();
  Uri uri;
  EXPECT_EQ(Uri::TryCreate(c.text, uri), c.absolute);
  if (c.absolute) {
    EXPECT_EQ(uri.AbsoluteUri(), c.text);
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, UriTable, testing::ValuesIn(kCases));

// The scheme comes back lowercase while AbsoluteUri keeps the text as given. The failed parse must
// leave the earlier one untouched, and a text with no port reports -1 rather than keeping 6666.
TEST(Uri, PartsAndAFailureLeavesTheAddressAlone) {
  Uri uri;
  ASSERT_TRUE(Uri::TryCreate(L"HTTP://user@Host.example:6666/p", uri));
  EXPECT_EQ(uri.Scheme(), L"http");
  EXPECT_EQ(uri.Host(), L"Host.example");
  EXPECT_EQ(uri.Port(), 6666);
  EXPECT_FALSE(Uri::TryCreate(L"http://", uri));
  EXPECT_EQ(uri.AbsoluteUri(), L"HTTP://user@Host.example:6666/p");
  ASSERT_TRUE(Uri::TryCreate(L"http://x/", uri));
  EXPECT_EQ(uri.Port(), -1);
}

}  // namespace

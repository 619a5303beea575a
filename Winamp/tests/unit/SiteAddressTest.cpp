// Which page addresses count as the lyrics site's own: only those pages get
// the player's scripting object.
#include <gtest/gtest.h>

#include <string>

#include "address/SiteAddress.h"

namespace {

// Passes the wide string's own length, so the whole text is examined and nothing after it.
bool OnHost(const std::wstring &address, const char *host) {
  return IsAddressOnHost(address.c_str(), address.size(), host);
}

// The expectations amount to these rules. The scheme must be http or https, in any case, with
// exactly two slashes after it. Anything up to an @ is skipped as user info. The host is compared
// case-insensitively and must match whole. It may end at the end of the text or at a port, path,
// query or fragment. The site's name appearing in the path, the query, a longer name or the user
// info does not count.
TEST(SiteAddress, OnlyHttpPagesWhoseHostIsTheSitesAreOnIt) {
  const struct {
    const wchar_t *address;
    bool onSite;
  } cases[] = {
      {L"http://quillo.example/winamp.php?t=1", true},
      {L"http://quillo.example/winamp_home.php", true},
      {L"HTTP://Quillo.EXAMPLE/", true},
      {L"https://quillo.example/", true},
      {L"http://quillo.example", true},
      {L"http://quillo.example:8080/x", true},
      {L"http://quillo.example?x=1", true},
      {L"http://quillo.example#top", true},
      {L"http://visitor@quillo.example/", true},
      // Other hosts, however much they look like the site's.
      {L"http://127.0.0.1:8080/elsewhere.html", false},
      {L"http://elsewhere.example/quillo.example", false},
      {L"http://elsewhere.example/?quillo.example", false},
      {L"http://quillo.example.elsewhere.example/", false},
      {L"http://xquillo.example/", false},
      {L"http://quillo.examplex/", false},
      {L"http://quillo.example@elsewhere.example/", false},
      {L"http://quillo.example:80@elsewhere.example/", false},
      {L"http://elsewhere.example\\@quillo.example/", false},
      // Not an http page at all.
      {L"ftp://quillo.example/", false},
      {L"file://quillo.example/c$/", false},
      {L"javascript:'http://quillo.example/'", false},
      {L"about:blank", false},
      {L"quillo.example", false},
      {L"http:/quillo.example/", false},
      {L"http:///quillo.example/", false},
      {L"", false},
  };
  for (const auto &c : cases) {
    // The wide text is narrowed one character at a time for the failure message; every case is
    // plain ASCII, so nothing is lost.
    EXPECT_EQ(OnHost(c.address, "quillo.example"), c.onSite) << std::string(c.address, c.address + wcslen(c.address));
  }
}

// A configured port must be present and equal in the address, but a host configured without a port
// accepts any port, as 8124 does here.
TEST(SiteAddress, AHostWithAPortMatchesOnlyThatPort) {
  EXPECT_TRUE(OnHost(L"http://127.0.0.1:8123/winamp.php", "127.0.0.1:8123"));
  EXPECT_FALSE(OnHost(L"http://127.0.0.1:8124/winamp.php", "127.0.0.1:8123"));
  EXPECT_FALSE(OnHost(L"http://127.0.0.1/winamp.php", "127.0.0.1:8123"));
  EXPECT_TRUE(OnHost(L"http://127.0.0.1:8124/winamp.php", "127.0.0.1"));
}

TEST(SiteAddress, NoHostOrNoAddressIsNeverTheSite) {
  EXPECT_FALSE(OnHost(L"http://quillo.example/", ""));
  EXPECT_FALSE(OnHost(L"http:///", ""));
  EXPECT_FALSE(IsAddressOnHost(nullptr, 0, "quillo.example"));
  EXPECT_FALSE(IsAddressOnHost(L"http://quillo.example/", 22, nullptr));
  // Only the given length counts, not what follows it.
  const wchar_t text[] = L"http://quillo.exampleX/";
  EXPECT_TRUE(IsAddressOnHost(text, 21, "quillo.example"));
}

}  // namespace

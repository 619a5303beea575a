// An absolute http address, as the browser control is given it. Creating one
// from text reports failure instead of throwing:
//
//   forms::Uri address;
//   if (forms::Uri::TryCreate(text, address)) browser.Url(address);
//
// The rule is the one .NET's Uri applies to an absolute http address:
//   - the scheme "http", in any case, then "://";
//   - no control character (U+0000-U+001F, U+007F-U+009F) anywhere;
//   - the authority, up to the first '/', '?', '#' or the end, is
//     [userinfo@]host[:port], the user information ending at the last '@';
//   - the host is a name of letters (those beyond ASCII included), digits,
//     '-', '_' and '.', with no empty label ("a..b", ".a"; one trailing dot
//     is allowed), or an IPv6 address in brackets: hex digits, ':' and '.'
//     with at least one ':';
//   - the port is all digits, leading zeros allowed, worth 0 to 65535; an
//     empty one ("http://h:/") means the scheme's own;
//   - path, query and fragment are taken as they are (the browser escapes a
//     space there).
// The text is kept exactly as given.
#pragma once

#include <string>

namespace forms {

class Uri {
 public:
  Uri() = default;

  // True, with `out` set, when `text` is an absolute http address; otherwise
  // false and `out` unchanged.
  static bool TryCreate(const std::wstring &text, Uri &out);

  const std::wstring &AbsoluteUri() const { return text; }

 private:
  std::wstring text;
};

}  // namespace forms

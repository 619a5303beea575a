// An absolute address, as the browser control is given it. Creating one from
// text reports failure instead of throwing:
//
//   forms::Uri address;
//   if (forms::Uri::TryCreate(text, address)) browser.Url(address);
//
// An absolute address here is a scheme (a letter, then letters, digits, '+',
// '-' or '.'), ':' and the rest. For the schemes that name a host (http,
// https, ftp) the rest must begin "//" with a non-empty host: a name of
// letters, digits, '-', '.', '_', '~' or characters above ASCII, an IPv4
// address, or an IPv6 address in brackets; optionally "user@" before it and
// ":port" after it, the port all digits and at most 65535. No control
// character (U+0000-U+001F, U+007F-U+009F) may appear anywhere. The text is
// kept exactly as given.
#pragma once

#include <string>

namespace forms {

class Uri {
 public:
  Uri() = default;

  // True, with `out` set, when `text` is an absolute address; otherwise
  // false and `out` unchanged.
  static bool TryCreate(const std::wstring &text, Uri &out);

  const std::wstring &AbsoluteUri() const { return text; }
  // The scheme in lower case ("http"); the host as written, empty for schemes
  // that name none; the port, -1 when none is given.
  const std::wstring &Scheme() const { return scheme; }
  const std::wstring &Host() const { return host; }
  int Port() const { return port; }

 private:
  std::wstring text;
  std::wstring scheme;
  std::wstring host;
  int port = -1;
};

}  // namespace forms

#include "Uri.h"

namespace forms {

namespace {

bool IsAsciiLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }
bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
bool IsControl(wchar_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }
bool IsHexDigit(wchar_t c) {
  return IsDigit(c) || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F');
}

bool IsNameCharacter(wchar_t c) {
  return IsAsciiLetter(c) || IsDigit(c) || c == L'-' || c == L'_' || c > 0x9F;
}

bool ValidName(const std::wstring &host) {
  if (host.empty() || host.front() == L'.') return false;
  for (size_t i = 0; i < host.size(); ++i) {
    if (host[i] == L'.') {
      // host[i - 1] exists because a leading dot was rejected above; a single trailing dot passes,
      // while "a..b" fails.
      if (host[i - 1] == L'.') return false;
    } else if (!IsNameCharacter(host[i])) {
      return false;
    }
  }
  return true;
}

bool ValidIpv6(const std::wstring &inside) {
  if (inside.find(L':') == std::wstring::npos) return false;
  for (wchar_t c : inside)
    if (!(IsHexDigit(c) || c == L':' || c == L'.')) return false;
  return true;
}

// Empty digits pass, so "h:" keeps the scheme's port. Checking after every digit stops the value
// as soon as it passes 65535, so "65536" fails at its last digit while "0080" passes.
bool ValidPort(const std::wstring &digits) {
  long value = 0;
  for (wchar_t c : digits) {
    if (!IsDigit(c)) return false;
    value = value * 10 + (c - L'0');
    if (value > 65535) return false;
  }
  return true;
}

// [userinfo@]host[:port]
bool ValidAuthority(const std::wstring &authority) {
  size_t at = authority.rfind(L'@');
  const std::wstring hostPort = at == std::wstring::npos ? authority : authority.substr(at + 1);
  size_t hostEnd;
  bool hostValid;
  if (!hostPort.empty() && hostPort.front() == L'[') {
    size_t close = hostPort.find(L']');
    if (close == std::wstring::npos) return false;
    hostEnd = close + 1;
    // close is at least 1, because position 0 holds the '['.
    hostValid = ValidIpv6(hostPort.substr(1, close - 1));
  } else {
    hostEnd = hostPort.find(L':');
    if (hostEnd == std::wstring::npos) hostEnd = hostPort.size();
    hostValid = ValidName(hostPort.substr(0, hostEnd));
  }
  if (!hostValid) return false;
  if (hostEnd == hostPort.size()) return true;
  // The host must be followed by nothing or by ':' and a port, so "[::1]x" fails here.
  return hostPort[hostEnd] == L':' && ValidPort(hostPort.substr(hostEnd + 1));
}

}  // namespace

bool Uri::TryCreate(const std::wstring &text, Uri &out) {
  static const wchar_t kScheme[] = L"http://";
  const size_t schemeLength = sizeof kScheme / sizeof kScheme[0] - 1;
  if (text.size() < schemeLength) return false;
  for (size_t i = 0; i < schemeLength; ++i) {
    wchar_t c = text[i];
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    if (c != kScheme[i]) return false;
  }
  for (wchar_t c : text)
    if (IsControl(c)) return false;
  size_t end = text.find_first_of(L"/?#", schemeLength);
  if (end == std::wstring::npos) end = text.size();
  if (!ValidAuthority(text.substr(schemeLength, end - schemeLength))) return false;
  out.text = text;
  return true;
}

}  // namespace forms

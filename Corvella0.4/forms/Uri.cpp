#include "Uri.h"

namespace forms {

namespace {

bool IsAsciiLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }
bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
bool IsControl(wchar_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }
bool IsHexDigit(wchar_t c) {
  return IsDigit(c) || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F');
}

bool IsHostCharacter(wchar_t c) {
  return IsAsciiLetter(c) || IsDigit(c) || c == L'-' || c == L'.' || c == L'_' || c == L'~' ||
         c > 0x9F;
}

bool NamesHost(const std::wstring &scheme) {
  return scheme == L"http" || scheme == L"https" || scheme == L"ftp";
}

bool ValidHost(const std::wstring &host) {
  if (host.empty()) return false;
  if (host.front() == L'[') {
    if (host.size() < 3 || host.back() != L']') return false;
    for (size_t i = 1; i + 1 < host.size(); ++i) {
      wchar_t c = host[i];
      if (!(IsHexDigit(c) || c == L':' || c == L'.')) return false;
    }
    return true;
  }
  for (wchar_t c : host)
    if (!IsHostCharacter(c)) return false;
  return true;
}

// "digits", at most 65535; an empty port means the scheme's own.
bool ParsePort(const std::wstring &digits, int &port) {
  if (digits.empty()) {
    port = -1;
    return true;
  }
  if (digits.size() > 5) return false;
  int value = 0;
  for (wchar_t c : digits) {
    if (!IsDigit(c)) return false;
    value = value * 10 + (c - L'0');
  }
  if (value > 65535) return false;
  port = value;
  return true;
}

}  // namespace

bool Uri::TryCreate(const std::wstring &text, Uri &out) {
  for (wchar_t c : text)
    if (IsControl(c)) return false;

  size_t colon = text.find(L':');
  if (colon == std::wstring::npos || colon == 0 || !IsAsciiLetter(text[0])) return false;
  std::wstring scheme;
  for (size_t i = 0; i < colon; ++i) {
    wchar_t c = text[i];
    if (!(IsAsciiLetter(c) || IsDigit(c) || c == L'+' || c == L'-' || c == L'.')) return false;
    scheme += (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c;
  }

  Uri result;
  if (NamesHost(scheme)) {
    if (text.compare(colon + 1, 2, L"//") != 0) return false;
    size_t start = colon + 3;
    size_t end = text.find_first_of(L"/?#", start);
    if (end == std::wstring::npos) end = text.size();
    std::wstring authority = text.substr(start, end - start);
    size_t at = authority.rfind(L'@');
    if (at != std::wstring::npos) authority.erase(0, at + 1);
    std::wstring hostPart = authority;
    std::wstring portPart;
    // A colon after the host (or after an IPv6 address's bracket) starts the port.
    size_t portColon = authority.rfind(L':');
    size_t bracket = authority.rfind(L']');
    if (portColon != std::wstring::npos &&
        (bracket == std::wstring::npos || portColon > bracket)) {
      hostPart = authority.substr(0, portColon);
      portPart = authority.substr(portColon + 1);
    }
    if (!ValidHost(hostPart) || !ParsePort(portPart, result.port)) return false;
    result.host = hostPart;
  } else if (colon + 1 == text.size()) {
    return false;
  }

  result.text = text;
  result.scheme = scheme;
  out = result;
  return true;
}

}  // namespace forms

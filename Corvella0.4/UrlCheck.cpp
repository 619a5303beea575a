#include "UrlCheck.h"

#include "FallbackHost.h"

namespace {

const wchar_t kScheme[] = L"http://";
const std::size_t kSchemeLength = sizeof kScheme / sizeof kScheme[0] - 1;

bool isControl(wchar_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

bool isValidPort(const std::wstring &digits) {
  if (digits.empty() || digits.size() > 5) return false;
  long value = 0;
  for (wchar_t c : digits) {
    if (c < L'0' || c > L'9') return false;
    value = value * 10 + (c - L'0');
  }
  return value >= 1 && value <= 65535;
}

bool isValidIpLiteral(const std::wstring &inside) {
  if (inside.empty()) return false;
  for (wchar_t c : inside) {
    bool hex = (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F');
    if (!hex && c != L':' && c != L'.') return false;
  }
  return true;
}

// host[:port], the authority without its user information.
bool isValidHostAndPort(const std::wstring &hostPort) {
  std::wstring host = hostPort;
  std::wstring::size_type portStart = std::wstring::npos;
  if (!hostPort.empty() && hostPort[0] == L'[') {
    std::wstring::size_type close = hostPort.find(L']');
    if (close == std::wstring::npos || !isValidIpLiteral(hostPort.substr(1, close - 1))) return false;
    host = hostPort.substr(0, close + 1);
    if (close + 1 < hostPort.size()) {
      if (hostPort[close + 1] != L':') return false;
      portStart = close + 2;
    }
  } else {
    std::wstring::size_type colon = hostPort.find(L':');
    if (colon != std::wstring::npos) {
      host = hostPort.substr(0, colon);
      portStart = colon + 1;
    }
    if (host.empty() || host.find_first_of(L" []") != std::wstring::npos) return false;
  }
  return portStart == std::wstring::npos || isValidPort(hostPort.substr(portStart));
}

}  // namespace

bool veryfyUrl(const std::wstring &urlStr) { return urlStr.compare(0, kSchemeLength, kScheme) == 0; }

bool isWellFormedHttpAddress(const std::wstring &text) {
  if (!veryfyUrl(text)) return false;
  for (wchar_t c : text)
    if (isControl(c)) return false;
  std::wstring::size_type end = text.find_first_of(L"/?#", kSchemeLength);
  if (end == std::wstring::npos) end = text.size();
  std::wstring authority = text.substr(kSchemeLength, end - kSchemeLength);
  std::wstring::size_type at = authority.rfind(L'@');
  return isValidHostAndPort(at == std::wstring::npos ? authority : authority.substr(at + 1));
}

std::wstring fallbackUrl() {
  // Host names are ASCII.
  std::string host = FallbackHost();
  return std::wstring(kScheme) + std::wstring(host.begin(), host.end()) + L"/winamp.php?&a=&t=";
}

std::wstring chooseTarget(const std::wstring &text) {
  return isWellFormedHttpAddress(text) ? text : fallbackUrl();
}

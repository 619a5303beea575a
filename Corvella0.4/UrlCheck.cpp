#include "UrlCheck.h"

#include "FallbackHost.h"

namespace {

const wchar_t kScheme[] = L"http://";
const std::size_t kSchemeLength = sizeof kScheme / sizeof kScheme[0] - 1;

}  // namespace

bool veryfyUrl(const std::wstring &urlStr) { return urlStr.compare(0, kSchemeLength, kScheme) == 0; }

std::wstring fallbackUrl() {
  // Host names are ASCII.
  std::string host = FallbackHost();
  return std::wstring(kScheme) + std::wstring(host.begin(), host.end()) + L"/winamp.php?&a=&t=";
}

bool chooseTarget(const std::wstring &text, forms::Uri &target) {
  return (veryfyUrl(text) && forms::Uri::TryCreate(text, target)) ||
         forms::Uri::TryCreate(fallbackUrl(), target);
}

/*
 * Matches a browser address's host against the site host by scanning the UTF-16 text in place:
 * scheme first, then the authority's bounds, then a case-blind ASCII comparison.
 */
#include "SiteAddress.h"

#include <cstring>

namespace {

wchar_t Lower(wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

// The address starts with prefix (ASCII, lower case), in any case.
bool StartsWith(const wchar_t *address, size_t length, const char *prefix) {
  const size_t n = std::strlen(prefix);
  if (length < n) return false;
  // Only the address side is folded, so prefix must already be lower case.
  for (size_t i = 0; i < n; ++i)
    if (Lower(address[i]) != static_cast<wchar_t>(prefix[i])) return false;
  return true;
}

bool SameText(const wchar_t *text, size_t length, const char *ascii, size_t asciiLength) {
  if (length != asciiLength) return false;
  for (size_t i = 0; i < length; ++i) {
    const wchar_t expected = static_cast<wchar_t>(static_cast<unsigned char>(ascii[i]));
    if (Lower(text[i]) != Lower(expected)) return false;
  }
  return true;
}

}  // namespace

bool IsAddressOnHost(const wchar_t *address, size_t length, const char *host) {
  if (!address || !host || host[0] == '\0') return false;
  size_t at;
  if (StartsWith(address, length, "http://"))
    at = 7;
  else if (StartsWith(address, length, "https://"))
    at = 8;
  else
    return false;

  // The authority ends where the path, query or fragment begins; browsers
  // read a backslash there as a slash.
  size_t end = at;
  while (end < length && address[end] != L'/' && address[end] != L'\\' && address[end] != L'?' &&
         address[end] != L'#')
    ++end;
  size_t start = at;
  for (size_t i = at; i < end; ++i)
    if (address[i] == L'@') start = i + 1;

  size_t hostEnd = end;
  // Without a port in host, the compared text stops at the first ':', so "site:8080" matches
  // "site"; with one, everything after any '@' up to the path must match.
  if (!std::strchr(host, ':')) {
    hostEnd = start;
    while (hostEnd < end && address[hostEnd] != L':') ++hostEnd;
  }
  return SameText(address + start, hostEnd - start, host, std::strlen(host));
}

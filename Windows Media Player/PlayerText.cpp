#include "PlayerText.h"

#include <windows.h>

#include <climits>
#include <cwchar>

namespace pages {

ThreadCodePage::ThreadCodePage() : codePage(CP_THREAD_ACP) {
  UINT number = 0;
  if (GetLocaleInfoW(GetThreadLocale(), LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                     reinterpret_cast<LPWSTR>(&number), sizeof number / sizeof(WCHAR)) &&
      number != 0) {
    codePage = number;
  }
}

// The player's texts are short: one conversion into a buffer large enough
// for any ANSI code page (at most three bytes a UTF-16 unit, in UTF-8) spares
// the usual call that only measures. Longer texts are measured first.
std::string ThreadCodePage::Ansi(const wchar_t *text) const {
  if (text == nullptr) return std::string();
  const size_t length = wcslen(text);
  if (length == 0 || length > INT_MAX / 3) return std::string();
  const int units = static_cast<int>(length);
  char buffer[3 * 256];
  if (length <= 256) {
    const int size = WideCharToMultiByte(codePage, 0, text, units, buffer, sizeof buffer, nullptr, nullptr);
    return std::string(buffer, static_cast<std::string::size_type>(size > 0 ? size : 0));
  }
  const int size = WideCharToMultiByte(codePage, 0, text, units, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return std::string();
  std::string converted(static_cast<std::string::size_type>(size), '\0');
  if (WideCharToMultiByte(codePage, 0, text, units, &converted[0], size, nullptr, nullptr) != size)
    return std::string();
  return converted;
}

// Each byte gives at most one UTF-16 unit, and in a single-byte code page
// exactly one: converted straight into a string of that length, shortened
// when double-byte characters made it shorter.
BSTR ThreadCodePage::Bstr(const std::string &text) const {
  if (text.size() > INT_MAX) return nullptr;
  const int length = static_cast<int>(text.size());
  BSTR converted = SysAllocStringLen(nullptr, static_cast<UINT>(length));
  if (!converted || length == 0) return converted;
  int size = MultiByteToWideChar(codePage, 0, text.data(), length, converted, length);
  if (size < 0) size = 0;
  if (size == length) return converted;
  BSTR shorter = SysAllocStringLen(converted, static_cast<UINT>(size));
  SysFreeString(converted);
  return shorter;
}

LeadBytes ThreadCodePage::Leads() const {
  LeadBytes leads;
  CPINFO info = {};
  if (!GetCPInfo(codePage, &info) || info.MaxCharSize != 2) return leads;
  // Pairs of first and last byte, ended by a pair of zeros.
  for (int i = 0; i + 1 < MAX_LEADBYTES && info.LeadByte[i] != 0; i += 2)
    leads.Add(info.LeadByte[i], info.LeadByte[i + 1]);
  return leads;
}

}  // namespace pages

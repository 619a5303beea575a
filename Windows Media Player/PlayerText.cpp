#include "PlayerText.h"

#include <windows.h>

namespace pages {

std::string AnsiFromPlayerText(const wchar_t *text) {
  if (text == nullptr) return std::string();
  // -1: up to and with the first NUL, which the returned counts include.
  const int size = WideCharToMultiByte(CP_THREAD_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return std::string();
  std::string converted(static_cast<std::string::size_type>(size), '\0');
  if (WideCharToMultiByte(CP_THREAD_ACP, 0, text, -1, &converted[0], size, nullptr, nullptr) !=
      size) {
    return std::string();
  }
  converted.resize(converted.size() - 1);
  return converted;
}

std::wstring WideFromAnsi(const std::string &text) {
  if (text.empty()) return std::wstring();
  const int length = static_cast<int>(text.size());
  const int size = MultiByteToWideChar(CP_THREAD_ACP, 0, text.data(), length, nullptr, 0);
  if (size <= 0) return std::wstring();
  std::wstring converted(static_cast<std::wstring::size_type>(size), L'\0');
  if (MultiByteToWideChar(CP_THREAD_ACP, 0, text.data(), length, &converted[0], size) != size)
    return std::wstring();
  return converted;
}

LeadBytes ThreadLeadBytes() {
  LeadBytes leads;
  CPINFO info = {};
  if (!GetCPInfo(CP_THREAD_ACP, &info) || info.MaxCharSize != 2) return leads;
  // Pairs of first and last byte, ended by a pair of zeros.
  for (int i = 0; i + 1 < MAX_LEADBYTES && info.LeadByte[i] != 0; i += 2)
    leads.Add(info.LeadByte[i], info.LeadByte[i + 1]);
  return leads;
}

}  // namespace pages

// Bytes as one whitespace-free field of the sender client's line protocol:
// lower-case hex, "-" for none.
#pragma once

#include <string>

inline std::string toHex(const std::string &bytes) {
  if (bytes.empty()) return "-";
  static const char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char c : bytes) {
    hex += kHex[c >> 4];
    hex += kHex[c & 15];
  }
  return hex;
}

inline std::string fromHex(const std::string &hex) {
  std::string bytes;
  if (hex == "-") return bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return bytes;
}

#include "UrlEncode.h"

namespace pages {
namespace {

// One escape per byte value; an empty entry means the byte passes unchanged.
struct EscapeTable {
  char text[256][7];  // the longest escape is "%C3%XX"

  constexpr EscapeTable() : text{} {
    const char hex[] = "0123456789ABCDEF";
    // The space and all ASCII punctuation except the underscore.
    const char marks[] = " !\"#$%&'()*+,-./:;<=>?@[\\]^`{|}~";
    for (int i = 0; marks[i] != '\0'; ++i) {
      const unsigned char byte = static_cast<unsigned char>(marks[i]);
      char *escape = text[byte];
      escape[0] = '%';
      escape[1] = hex[byte >> 4];
      escape[2] = hex[byte & 0x0F];
    }
    // Latin-1 letters the site expects in UTF-8 from this player; the others
    // (Ü among them) it takes as raw bytes.
    const unsigned char letters[] = {
        0xC0, 0xC1, 0xC2, 0xC3, 0xC7, 0xC8, 0xC9, 0xCA, 0xCC, 0xCD, 0xCE, 0xD1, 0xD2,
        0xD3, 0xD4, 0xD5, 0xD9, 0xDA, 0xDB, 0xE0, 0xE1, 0xE2, 0xE3, 0xE7, 0xE8, 0xE9,
        0xEA, 0xEC, 0xED, 0xEE, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF9, 0xFA, 0xFB};
    for (unsigned char byte : letters) {
      const unsigned trail = byte - 0x40u;  // second UTF-8 byte of U+00C0..U+00FF
      char *escape = text[byte];
      escape[0] = '%';
      escape[1] = 'C';
      escape[2] = '3';
      escape[3] = '%';
      escape[4] = hex[trail >> 4];
      escape[5] = hex[trail & 0x0F];
    }
  }
};

constexpr EscapeTable kEscapes;

}  // namespace

// The whole result in one allocation, asked for before any work: a value too
// large to encode fails at once.
std::string UrlEncode(const std::string &text, const LeadBytes &leads) {
  std::string encoded;
  encoded.reserve(UrlEncodedLength(text, leads));
  AppendUrlEncoded(encoded, text, leads);
  return encoded;
}

std::string::size_type UrlEncodedLength(const std::string &text, const LeadBytes &leads) {
  std::string::size_type length = 0;
  for (std::string::size_type i = 0; i < text.size(); ++i) {
    if (leads.Starts(text[i])) {
      length += i + 1 < text.size() ? 6 : 3;
      ++i;
      continue;
    }
    const char *escape = kEscapes.text[static_cast<unsigned char>(text[i])];
    length += escape[0] == '\0' ? 1 : escape[3] == '\0' ? 3 : 6;
  }
  return length;
}

void AppendUrlEncoded(std::string &out, const std::string &text, const LeadBytes &leads) {
  static const char hex[] = "0123456789ABCDEF";
  for (std::string::size_type i = 0; i < text.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    if (leads.Starts(text[i])) {
      // Both bytes of the character; a lead byte that ends the text, alone.
      for (std::string::size_type j = i; j < text.size() && j <= i + 1; ++j) {
        const unsigned char part = static_cast<unsigned char>(text[j]);
        out += '%';
        out += hex[part >> 4];
        out += hex[part & 0x0F];
      }
      ++i;
      continue;
    }
    const char *escape = kEscapes.text[byte];
    if (escape[0] != '\0') {
      out += escape;
    } else {
      out += text[i];
    }
  }
}

}  // namespace pages

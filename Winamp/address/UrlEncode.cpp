#include "UrlEncode.h"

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
    // Latin-1 letters the site expects in UTF-8; the others it takes raw.
    const unsigned char letters[] = {0xC0, 0xC1, 0xC2, 0xC3, 0xC7, 0xC9, 0xCA, 0xCD, 0xD3,
                                     0xD4, 0xD5, 0xDA, 0xDC, 0xE0, 0xE1, 0xE2, 0xE3, 0xE7,
                                     0xE9, 0xEA, 0xED, 0xF3, 0xF4, 0xF5, 0xFA};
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

std::string UrlEncode(const std::string &text, const LeadBytes &leadBytes) {
  const char hex[] = "0123456789ABCDEF";
  auto escapeByte = [&](std::string &out, unsigned char byte) {
    out += '%';
    out += hex[byte >> 4];
    out += hex[byte & 0x0F];
  };
  std::string encoded;
  encoded.reserve(text.size() * 3);
  for (std::string::size_type i = 0; i < text.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    if (leadBytes.IsLead(byte)) {
      // Escaped whole: a trail byte escaped alone (0x5C, say) would leave its
      // lead byte raw, and that would take the '%' as its own trail byte when
      // the address is turned into UTF-16. A lead byte that ends the text (a
      // tag cut in the middle of a character) is escaped alone for the same
      // reason, as its own byte: in this code page it is no Latin letter.
      escapeByte(encoded, byte);
      if (i + 1 < text.size()) escapeByte(encoded, static_cast<unsigned char>(text[++i]));
      continue;
    }
    const char *escape = kEscapes.text[byte];
    if (escape[0] != '\0') {
      encoded += escape;
    } else {
      encoded += static_cast<char>(byte);
    }
  }
  return encoded;
}

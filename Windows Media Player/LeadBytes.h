// The lead bytes of a double-byte ANSI code page (932, 936, 949, 950): each
// starts a character of two bytes whose second byte may be any value,
// "\" and "/" among them. A single-byte code page has none.
#pragma once

namespace pages {

struct LeadBytes {
  bool lead[256] = {};

  bool Starts(char byte) const { return lead[static_cast<unsigned char>(byte)]; }
  void Add(unsigned char first, unsigned char last) {
    for (unsigned value = first; value <= last; ++value) lead[value] = true;
  }
};

}  // namespace pages

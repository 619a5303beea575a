// The bytes that begin a double-byte character in an ANSI code page (932,
// 936, 949, 950); none in a single-byte code page. In such text the byte
// after a lead byte belongs to the same character even when its value is an
// ASCII mark: 0x5C, the backslash, ends many characters of code page 932.
#pragma once

#include <cstddef>

class LeadBytes {
 public:
  // A single-byte code page.
  constexpr LeadBytes() : lead{} {}
  // ranges: pairs of first and last lead byte, as the system reports them
  // for a code page, ended early by a pair of zeros.
  LeadBytes(const unsigned char *ranges, size_t count) : lead{} {
    for (size_t i = 0; i + 1 < count && ranges[i] != 0; i += 2)
      for (unsigned byte = ranges[i]; byte <= ranges[i + 1]; ++byte) lead[byte] = true;
  }

  bool IsLead(unsigned char byte) const { return lead[byte]; }

 private:
  bool lead[256];
};

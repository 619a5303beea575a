// Percent-encoding of the values in the lyrics page address. The plug-in
// keeps a table of its own: the site decodes a different set of Latin-1
// letters for this player than for the others.
#pragma once

#include <string>

#include "LeadBytes.h"

namespace pages {

// Encodes each byte by itself: ASCII marks become %XX, listed Latin-1
// letters their UTF-8 escape, every other byte passes unchanged. The two
// bytes of a double-byte character are both escaped, %XX%YY: a raw lead byte
// before an escaped trail byte would swallow the "%" once the address is
// read back in the code page. A lead byte at the end of the text is escaped
// alone.
std::string UrlEncode(const std::string &text, const LeadBytes &leads);
// The same, appended to out.
void AppendUrlEncoded(std::string &out, const std::string &text, const LeadBytes &leads);
// How long UrlEncode's result is, without making it.
std::string::size_type UrlEncodedLength(const std::string &text, const LeadBytes &leads);

}  // namespace pages

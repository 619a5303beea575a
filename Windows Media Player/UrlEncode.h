// Percent-encoding of the values in the lyrics page address. The plug-in
// keeps a table of its own: the site decodes a different set of Latin-1
// letters for this player than for the others.
#pragma once

#include <string>

namespace pages {

// Encodes each byte by itself: ASCII marks become %XX, listed Latin-1
// letters their UTF-8 escape, every other byte passes unchanged.
std::string UrlEncode(const std::string &text);

}  // namespace pages

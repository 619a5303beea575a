// The percent-encoding of a title or artist for the lyrics page address.
#pragma once

#include <string>

#include "LeadBytes.h"

// text is in a code page with leadBytes: each double-byte character is
// escaped whole, both bytes, a lead byte that ends the text is escaped alone,
// and single bytes go through the table.
std::string UrlEncode(const std::string &text, const LeadBytes &leadBytes = LeadBytes());

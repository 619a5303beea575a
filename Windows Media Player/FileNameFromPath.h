#pragma once

#include <string>

#include "LeadBytes.h"

namespace pages {

// The last part of a media item's source: after the last backslash, or, in a
// text without any backslash, after the last slash (so a local path and an
// address both give their file name). The second byte of a double-byte
// character is never taken for a separator.
std::string FileNameFromPath(const std::string &path, const LeadBytes &leads);

}  // namespace pages

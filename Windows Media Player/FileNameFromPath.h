#pragma once

#include <string>

namespace pages {

// The last part of a media item's source: after the last backslash, or, in a
// text without any backslash, after the last slash (so a local path and an
// address both give their file name).
std::string FileNameFromPath(const std::string &path);

}  // namespace pages

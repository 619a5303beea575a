// Paths that the build knows as Linux paths, seen from a Wine process.
#pragma once

#include <string>

namespace testing_support {

// "/a/b" becomes "Z:\a\b" (Wine maps the Linux root to Z:); a path that is
// already a Windows path only has its slashes turned.
std::wstring WinePath(const std::string &path);
std::string WinePathA(const std::string &path);

}  // namespace testing_support

/*
 * Only a path that starts with "/" gets the Z: prefix, and then every slash is turned. For
 * example, "/a/b" becomes "Z:\a\b".
 */
#include "WinePath.h"

#include <algorithm>

namespace testing_support {

std::string WinePathA(const std::string &path) {
  std::string out = !path.empty() && path[0] == '/' ? "Z:" + path : path;
  std::replace(out.begin(), out.end(), '/', '\\');
  return out;
}

std::wstring WinePath(const std::string &path) {
  // Each byte is widened to one wide character, which holds only for ASCII.
  std::string narrow = WinePathA(path);
  // Build paths are ASCII.
  return std::wstring(narrow.begin(), narrow.end());
}

}  // namespace testing_support

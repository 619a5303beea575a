#include "FileNameFromPath.h"

namespace pages {

std::string FileNameFromPath(const std::string &path) {
  // A slash after the last backslash stays in the name: the site has always
  // received it that way.
  std::string::size_type separator = path.rfind('\\');
  if (separator == std::string::npos) separator = path.rfind('/');
  if (separator == std::string::npos) return path;
  return path.substr(separator + 1);
}

}  // namespace pages

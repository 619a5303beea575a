#include "FileNameFromPath.h"

namespace pages {

std::string FileNameFromPath(const std::string &path, const LeadBytes &leads) {
  // A slash after the last backslash stays in the name: the site has always
  // received it that way.
  const std::string::size_type none = std::string::npos;
  std::string::size_type backslash = none, slash = none;
  for (std::string::size_type i = 0; i < path.size(); ++i) {
    if (leads.Starts(path[i])) {
      ++i;  // its second byte, whatever its value
    } else if (path[i] == '\\') {
      backslash = i;
    } else if (path[i] == '/') {
      slash = i;
    }
  }
  const std::string::size_type separator = backslash != none ? backslash : slash;
  if (separator == none) return path;
  return path.substr(separator + 1);
}

}  // namespace pages

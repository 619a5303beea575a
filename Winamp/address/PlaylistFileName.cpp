/*
 * Takes a playlist path's last component by scanning bytes left to right, stepping over each lead
 * byte's trail so it is never read as a separator.
 */
#include "PlaylistFileName.h"

std::string FileNameOfPath(const std::string &path, const LeadBytes &leadBytes) {
  std::string::size_type backslash = std::string::npos, slash = std::string::npos;
  for (std::string::size_type i = 0; i < path.size(); ++i) {
    if (leadBytes.IsLead(static_cast<unsigned char>(path[i])) && i + 1 < path.size()) {
      ++i;  // the trail byte
    } else if (path[i] == '\\') {
      backslash = i;
    } else if (path[i] == '/') {
      slash = i;
    }
  }
  // A backslash anywhere wins over a slash: for "a/b\c/d" the backslash at 3 is chosen and the
  // result is "c/d".
  const std::string::size_type separator = backslash != std::string::npos ? backslash : slash;
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

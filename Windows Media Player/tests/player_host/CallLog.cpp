/*
 * Searches the stored lines by prefix, where an empty prefix matches every line and First returns
 * the line count when nothing matches.
 */
#include "CallLog.h"

namespace wmp_host {

std::vector<std::string> CallLog::Starting(const std::string &prefix) const {
  std::vector<std::string> found;
  for (const std::string &line : lines)
    if (line.compare(0, prefix.size(), prefix) == 0) found.push_back(line);
  return found;
}

size_t CallLog::First(const std::string &prefix) const {
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].compare(0, prefix.size(), prefix) == 0) return i;
  return lines.size();
}

std::string CallLog::Text() const {
  std::string text;
  // Every line ends with a newline, the last one included.
  for (const std::string &line : lines) text += line + "\n";
  return text;
}

}  // namespace wmp_host

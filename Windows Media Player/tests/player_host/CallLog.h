// The calls that the plug-in makes on the stand-in player's objects, in the
// order they arrive, one line each: "<object> <method> [argument]".
#pragma once

#include <string>
#include <vector>

namespace wmp_host {

class CallLog {
 public:
  void Add(const std::string &line) { lines.push_back(line); }
  const std::vector<std::string> &Lines() const { return lines; }
  void Clear() { lines.clear(); }
  // The lines that start with prefix, in order.
  std::vector<std::string> Starting(const std::string &prefix) const;
  // The index of the first line that starts with prefix, or Lines().size().
  size_t First(const std::string &prefix) const;
  // The lines, one per line of text, for a failure message.
  std::string Text() const;

 private:
  std::vector<std::string> lines;
};

}  // namespace wmp_host

#pragma once

#include <string>

#include "LeadBytes.h"

// The part of a playlist entry's path after its last backslash, or, when it
// has none, after its last slash; the whole path when it has neither. Only
// whole characters count as separators, never the second byte of a
// double-byte character.
std::string FileNameOfPath(const std::string &path, const LeadBytes &leadBytes);

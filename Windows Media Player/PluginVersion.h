// The plug-in's own version, sent to the lyrics site with every page address.
#pragma once

namespace pages {

// Text, not a number: formatting a number would depend on the process's
// locale (and pull the C++ locale machinery into the DLL).
inline constexpr char PluginVersion[] = "1.3";

}  // namespace pages

// The plug-in's own version, sent to the lyrics site with every page address.
#pragma once

namespace pages {

// A number, written in the stream's default notation: "1.3".
inline constexpr double PluginVersion = 1.3;

}  // namespace pages

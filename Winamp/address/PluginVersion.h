// The plug-in's own version: sent to the lyrics site with every page address
// and handed to the updater on its command line.
#pragma once

inline constexpr char PluginVersion[] = "1.3";

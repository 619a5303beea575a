#include "PageAddress.h"

#include "PluginVersion.h"

namespace pages {

// Plain appends: a string stream would consult the process's locale, and
// formatting through it changes the C runtime's locale for a moment.
std::string TrackPageAddress(const std::string &host, const TrackPageParts &parts) {
  std::string url;
  url.reserve(128 + host.size() + parts.fileName.size() + parts.name.size() + parts.duration.size() +
              parts.title.size() + parts.artist.size() + parts.playerVersion.size());
  url += "http://";
  url += host;
  url += "/winamp.php?a=";
  url += parts.fileName;
  url += "&t=";
  url += parts.name;
  url += "&segundos=";
  url += parts.duration;
  url += "&musica=";
  url += parts.title;
  url += "&artista=";
  url += parts.artist;
  url += "&player=wmp&player_version=";
  url += parts.playerVersion;
  url += "&plugin_version=";
  url += PluginVersion;
  return url;
}

std::string HomePageAddress(const std::string &host, const std::string &playerVersion) {
  std::string url;
  url.reserve(96 + host.size() + playerVersion.size());
  url += "http://";
  url += host;
  url += "/winamp_home.php?player=wmp&plugin_version=";
  url += PluginVersion;
  url += "&player=wmp&player_version=";
  url += playerVersion;
  return url;
}

}  // namespace pages

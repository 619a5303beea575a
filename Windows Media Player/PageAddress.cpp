#include "PageAddress.h"

#include "FileNameFromPath.h"
#include "PluginVersion.h"
#include "UrlEncode.h"

namespace pages {

// Plain appends: a string stream would consult the process's locale, and
// formatting through it changes the C runtime's locale for a moment.
std::string TrackPageAddress(const std::string &host, const MediaTexts &media,
                             const std::string &playerVersion, const LeadBytes &leads) {
  std::string url = "http://";
  url += host;
  url += "/winamp.php?a=";
  url += UrlEncode(FileNameFromPath(media.urlMedia, leads), leads);
  url += "&t=";
  url += UrlEncode(media.nomeMedia, leads);
  url += "&segundos=";
  url += media.duracaoMedia;
  url += "&musica=";
  url += UrlEncode(media.tituloMedia, leads);
  url += "&artista=";
  url += UrlEncode(media.artistaMedia, leads);
  url += "&player=wmp&player_version=";
  url += playerVersion;
  url += "&plugin_version=";
  url += PluginVersion;
  return url;
}

std::string HomePageAddress(const std::string &host, const std::string &playerVersion) {
  std::string url = "http://";
  url += host;
  url += "/winamp_home.php?player=wmp&plugin_version=";
  url += PluginVersion;
  url += "&player=wmp&player_version=";
  url += playerVersion;
  return url;
}

}  // namespace pages

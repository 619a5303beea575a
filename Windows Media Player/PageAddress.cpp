#include "PageAddress.h"

#include "FileNameFromPath.h"
#include "PluginVersion.h"
#include "UrlEncode.h"

namespace pages {

// Plain appends: a string stream would consult the process's locale, and
// formatting through it changes the C runtime's locale for a moment.
std::string TrackPageAddress(const std::string &host, const MediaTexts &media,
                             const std::string &playerVersion, const LeadBytes &leads) {
  const std::string fileName = FileNameFromPath(media.urlMedia, leads);
  // The whole address in one allocation, asked for before any work: a page
  // too large to build fails at once.
  std::string url;
  url.reserve(128 + host.size() + media.duracaoMedia.size() + playerVersion.size() +
              UrlEncodedLength(fileName, leads) + UrlEncodedLength(media.nomeMedia, leads) +
              UrlEncodedLength(media.tituloMedia, leads) + UrlEncodedLength(media.artistaMedia, leads));
  url += "http://";
  url += host;
  url += "/winamp.php?a=";
  AppendUrlEncoded(url, fileName, leads);
  url += "&t=";
  AppendUrlEncoded(url, media.nomeMedia, leads);
  url += "&segundos=";
  url += media.duracaoMedia;
  url += "&musica=";
  AppendUrlEncoded(url, media.tituloMedia, leads);
  url += "&artista=";
  AppendUrlEncoded(url, media.artistaMedia, leads);
  url += "&player=wmp&player_version=";
  url += playerVersion;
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

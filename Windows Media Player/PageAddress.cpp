#include "PageAddress.h"

#include <locale>
#include <sstream>

#include "FileNameFromPath.h"
#include "PluginVersion.h"
#include "UrlEncode.h"

namespace pages {
namespace {

// The plug-in version is written as a number: the classic locale keeps its
// decimal point a dot whatever locale the player's process has set.
std::ostringstream AddressStream() {
  std::ostringstream url;
  url.imbue(std::locale::classic());
  return url;
}

}  // namespace

std::string TrackPageAddress(const std::string &host, const MediaTexts &media,
                             const std::string &playerVersion) {
  std::ostringstream url = AddressStream();
  url << "http://" << host << "/winamp.php"
      << "?a=" << UrlEncode(FileNameFromPath(media.urlMedia))
      << "&t=" << UrlEncode(media.nomeMedia)
      << "&segundos=" << media.duracaoMedia
      << "&musica=" << UrlEncode(media.tituloMedia)
      << "&artista=" << UrlEncode(media.artistaMedia)
      << "&player=wmp&player_version=" << playerVersion
      << "&plugin_version=" << PluginVersion;
  return url.str();
}

std::string HomePageAddress(const std::string &host, const std::string &playerVersion) {
  std::ostringstream url = AddressStream();
  url << "http://" << host << "/winamp_home.php?player=wmp&plugin_version=" << PluginVersion
      << "&player=wmp&player_version=" << playerVersion;
  return url.str();
}

}  // namespace pages

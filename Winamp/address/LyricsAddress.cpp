/*
 * Builds the lyrics site's page addresses by plain concatenation, always over http, with the
 * plugin's own version fixed into each lyrics address.
 */
#include "LyricsAddress.h"

#include "PluginVersion.h"

std::string LyricsPageAddress(const std::string &host, const std::string &playerVersion,
                              const std::string &encodedTitle, const std::string &encodedTitleAgain,
                              const std::string &encodedArtist, int seconds) {
  std::string address = "http://";
  address += host;
  address += "/winamp.php?player=winamp&plugin_version=";
  address += PluginVersion;
  address += "&player_version=";
  address += playerVersion;
  // The title is sent twice, under t and under musica; seconds goes in as decimal text, so 245
  // gives segundos=245.
  address += "&t=";
  address += encodedTitle;
  address += "&musica=";
  address += encodedTitleAgain;
  address += "&artista=";
  address += encodedArtist;
  address += "&segundos=";
  address += std::to_string(seconds);
  return address;
}

std::string HomePageAddress(const std::string &host) {
  return "http://" + host + "/winamp_home.php";
}

// The plug-in's two pages as the tests expect them, on the build's site host
// (QUILLO_SITE_HOST, defined by each test program), written out here rather
// than built by the plug-in's own code.
#pragma once

#include <string>

namespace expected_pages {

// The stand-in core's version unless a test sets another.
inline constexpr char kDefaultVersion[] = "12.0.7601.24562";

// "http://<site host>/winamp.php?" followed by query.
inline std::string TrackPage(const std::string &query) {
  return std::string("http://") + QUILLO_SITE_HOST + "/winamp.php?" + query;
}

// What follows the artist in every track page.
inline std::string PlayerKeys(const std::string &version = kDefaultVersion) {
  return "&player=wmp&player_version=" + version + "&plugin_version=1.3";
}

// The home page for a player of that version.
inline std::string HomePage(const std::string &version = kDefaultVersion) {
  return std::string("http://") + QUILLO_SITE_HOST +
         "/winamp_home.php?player=wmp&plugin_version=1.3&player=wmp&player_version=" + version;
}

}  // namespace expected_pages

// Addresses of the lyrics site's pages for this player, assembled from parts
// already in their final form. The site parses these addresses as they are,
// key order and the doubled player key included.
#pragma once

#include <string>

namespace pages {

// The parts of a media item's lyrics page. The file name (of the item's
// source), name, title and artist come percent-encoded (CSorvane::UrlEncode,
// CSorvane::FileNameFromPath); the duration and the player's version as the
// player words them.
struct TrackPageParts {
  std::string fileName;
  std::string name;
  std::string duration;
  std::string title;
  std::string artist;
  std::string playerVersion;
};

// The lyrics page of a media item.
std::string TrackPageAddress(const std::string &host, const TrackPageParts &parts);

// The home page for plug-ins; the player's version goes in as it is.
std::string HomePageAddress(const std::string &host, const std::string &playerVersion);

}  // namespace pages

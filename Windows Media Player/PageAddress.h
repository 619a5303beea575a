// Addresses of the lyrics site's pages for this player, assembled from the
// player's texts already converted to 8-bit text. The site parses these
// addresses as they are, key order and the doubled player key included.
#pragma once

#include <string>

#include "LeadBytes.h"

namespace pages {

// What the player reports of its current media item.
struct MediaTexts {
  std::string urlMedia;      // "SourceURL": a path or an address
  std::string nomeMedia;     // the item's display name
  std::string artistaMedia;  // "Artist"
  std::string tituloMedia;   // "Title"
  std::string duracaoMedia;  // "Duration", as the player words it
};

// The lyrics page of a media item. The file name, name, title and artist are
// percent-encoded; the duration and the player's version go in as they are.
// leads: those of the code page the texts are in.
std::string TrackPageAddress(const std::string &host, const MediaTexts &media,
                             const std::string &playerVersion, const LeadBytes &leads);

// The home page for plug-ins; the player's version goes in as it is.
std::string HomePageAddress(const std::string &host, const std::string &playerVersion);

}  // namespace pages

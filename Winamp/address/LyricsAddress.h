// Addresses of the lyrics site's pages. Values go in as given: the caller
// encodes the title and artist; the player's version text is sent as is.
#pragma once

#include <string>

std::string LyricsPageAddress(const std::string &host, const std::string &playerVersion,
                              const std::string &encodedTitle, const std::string &encodedTitleAgain,
                              const std::string &encodedArtist, int seconds);

std::string HomePageAddress(const std::string &host);
